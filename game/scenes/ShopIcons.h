#pragma once
// The shop's own status icons, painted into the sprite library: a closed padlock (locked car) and
// an open one (owned car), gold on a dark disc.

#include <string_view>

namespace rr {

class SpriteLibrary;

namespace shopIcon {
inline constexpr std::string_view lock = "shop/lock";
inline constexpr std::string_view unlock = "shop/unlock";
} // namespace shopIcon

/// Adds the padlocks where missing (128 x 128).
void addShopIcons(SpriteLibrary& library);

} // namespace rr
