#pragma once
// The game's icons, drawn in code into the sprite library: the ten skull-style markers beside the
// tower's names ("dead0" to "dead9") and the interface icons ("icon/gear", "icon/gem", ...).

#include <string_view>

namespace rr {

class SpriteLibrary;

/// Names of the interface icons addGameIcons adds.
namespace icon {
inline constexpr std::string_view gear = "icon/gear";
inline constexpr std::string_view soundOn = "icon/sound_on";
inline constexpr std::string_view soundOff = "icon/sound_off";
inline constexpr std::string_view bellOn = "icon/bell_on";
inline constexpr std::string_view bellOff = "icon/bell_off";
inline constexpr std::string_view trophy = "icon/trophy";
inline constexpr std::string_view leaderboard = "icon/leaderboard";
inline constexpr std::string_view share = "icon/share";
inline constexpr std::string_view close = "icon/close";
inline constexpr std::string_view cart = "icon/cart";
inline constexpr std::string_view play = "icon/play";
inline constexpr std::string_view video = "icon/video";
inline constexpr std::string_view restart = "icon/restart";
inline constexpr std::string_view tap = "icon/tap";
inline constexpr std::string_view noAds = "icon/noads";
inline constexpr std::string_view gem = "icon/gem";
inline constexpr std::string_view badge = "icon/badge";
inline constexpr std::string_view flag = "icon/flag";
inline constexpr std::string_view wifiOff = "icon/wifi_off";
inline constexpr std::string_view ring = "icon/ring";
inline constexpr std::string_view star = "icon/star";
inline constexpr std::string_view castle = "icon/castle";
inline constexpr std::string_view dot = "icon/dot";
inline constexpr std::string_view check = "icon/check";
inline constexpr std::string_view cloud = "icon/cloud";
} // namespace icon

/// Pixel size of the square "dead" sprites.
inline constexpr int kDeadSpriteSize = 96;

/// Names "dead0" to "dead9" (kDeadSpriteSize square pictures) where missing, each painted on its
/// first lookup.
void addDeadSprites(SpriteLibrary& library);
/// Names every interface icon (128 x 128, white or coloured on transparent) where missing, each
/// painted on its first lookup.
void addGameIcons(SpriteLibrary& library);

} // namespace rr
