#pragma once
// The game's colours: a warm, bright low-poly look that stays readable on a small screen. The
// tower is sandstone, the roads slate with white kerbs, hazards hot red and orange, pick-ups cyan,
// green and violet; the sky runs from blue to a peach horizon that the fog matches.

#include "engine/base/Color.h"
#include "game/scenes/Painter.h"

namespace rr::palette {

using art::hex;

// Sky, fog and light.
inline constexpr Color skyTop = hex(0x4f9fe8);
inline constexpr Color skyBottom = hex(0xffd9b8);
inline constexpr Color fog = hex(0xf7d2bd);
inline constexpr Color ambient = hex(0x9c90a0);
inline constexpr Color sun = hex(0xfff1dc);
inline constexpr Color fill = hex(0x9ec9ff);

// World.
inline constexpr Color towerStone = hex(0xf3d9a8);
inline constexpr Color towerTrim = hex(0xd9ae72);
inline constexpr Color towerShadow = hex(0xbf8f5a);
inline constexpr Color towerWindow = hex(0x4b3f63);
inline constexpr Color towerRoof = hex(0xe4574f);
inline constexpr Color road = hex(0x565d7a);
inline constexpr Color roadEdge = hex(0x3a3f57);
inline constexpr Color kerbLight = hex(0xf7f4ef);
inline constexpr Color kerbRed = hex(0xe8505b);
inline constexpr Color bracket = hex(0x8f6a48);
inline constexpr Color sand = hex(0xf0cf8e);
inline constexpr Color grass = hex(0x7cc45a);
inline constexpr Color grassDark = hex(0x5aa84a);
inline constexpr Color rock = hex(0xa99a8c);
inline constexpr Color sea = hex(0x29b3c9);
inline constexpr Color seaDeep = hex(0x1b86a6);
inline constexpr Color foam = hex(0xcdf6f4);
inline constexpr Color farTower = hex(0xc9b3e0);
inline constexpr Color farTowerRoof = hex(0xa68fd0);
inline constexpr Color treeTrunk = hex(0x8a5a3b);
inline constexpr Color treeLeaf = hex(0x58b85a);

// Hazards and pick-ups.
inline constexpr Color obstacle = hex(0xff5a3c);
inline constexpr Color obstacleDark = hex(0x9e2a2b);
inline constexpr Color obstacleTall1 = hex(0xff8c1a);
inline constexpr Color obstacleTall2 = hex(0xf2385a);
inline constexpr Color obstacleTall3 = hex(0xb83dd6);
inline constexpr Color gem = hex(0x39d5ff);
inline constexpr Color boost = hex(0x3ee07a);
inline constexpr Color slow = hex(0x7a5cff);
inline constexpr Color portal = hex(0xc14dff);
inline constexpr Color portalFrame = hex(0x3d3357);
inline constexpr Color gold = hex(0xffc93c);

// Interface.
inline constexpr Color uiInk = hex(0x2a2440);
inline constexpr Color uiPanel = hex(0xfff8ee);
inline constexpr Color uiShade = hex(0x1c1830, 0.72f);
inline constexpr Color uiYellow = hex(0xffc93c);
inline constexpr Color uiYellowDark = hex(0xd99a14);
inline constexpr Color uiGreen = hex(0x3ed37a);
inline constexpr Color uiGreenDark = hex(0x22a05a);
inline constexpr Color uiBlue = hex(0x3a8dff);
inline constexpr Color uiBlueDark = hex(0x2463c4);
inline constexpr Color uiPink = hex(0xff5e8a);
inline constexpr Color uiPinkDark = hex(0xc93a66);
inline constexpr Color uiPurple = hex(0x8b5cf6);
inline constexpr Color uiPurpleDark = hex(0x6236c9);
inline constexpr Color uiGrey = hex(0xb7b3c4);
inline constexpr Color uiGreyDark = hex(0x8a859c);
inline constexpr Color white{1, 1, 1, 1};

/// The body colours of the twelve placeholder cars, by car index.
inline constexpr Color carBody[12] = {
    hex(0xff4d4d), hex(0x3a8dff), hex(0xffc93c), hex(0x3ed37a), hex(0xff7ad9), hex(0x9b5de5),
    hex(0x00c2c7), hex(0xff8c1a), hex(0xf4f4f4), hex(0x2f2f3a), hex(0xffd700), hex(0x7fffd4),
};

} // namespace rr::palette
