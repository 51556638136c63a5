#pragma once
// Where things stand on the tower, computed from the sizes in game/names/TowerSizes.h. The body is
// the square x 0 to 20, z -20 to 0; side s (0 to 3, Back, Right, Forward, Left) of tower piece p
// starts at height 20p + 5s and its ramp rises 5 over its 20 units. Positions along a side are measured from the corner where the side starts.

#include "engine/base/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/names/TowerSizes.h"

namespace rr {

/// The ramp's rise at a distance along the side: 5 * clamp(along / 20, 0, 1).
float rampRise(float along);
/// Height where side `side` of piece `piece` starts: 5 * side + 20 * piece.
float sideBaseHeight(int side, int piece);

struct ObstaclePlacement {
    Vec3 position;    ///< 0.3 inside the tower wall, 0.8 inside the driving line
    Vec3 euler;       ///< degrees
    AxisLocks lock;   ///< the world axis across the driving line
};
/// The hidden place of an obstacle for pattern point (x along the side, y above the ramp).
/// Side 1 of piece 0 at (0, 0) gives (19.7, 5.4, -20); side 3 of piece 1 gives (0.3, 35.4, 0).
ObstaclePlacement obstaclePlacement(int side, int piece, Vec2 point);

/// Where a bonus gem for pattern point (x along the side, y above the ramp) stands: on the driving
/// line itself, y + 0.4 above the ramp. (0, 0) on side 0 of piece 0 gives (0, 0.4, -20.5); (20, 2) on
/// side 2 of piece 1 gives (0, 37.4, 0.5).
Vec3 bonusGemPosition(int side, int piece, Vec2 point);

/// Which model an obstacle of height y shows: -1 the main model, else child 0 (y > 3),
/// 1 (y > 5) or 2 (y > 7).
int obstacleVariant(float y);

struct TowerTextPlacement {
    Vec3 position;
    Vec3 euler;  ///< degrees
};
/// A name label on the outer wall at `along` units of the side, `rise` (1 or 2) above the ramp.
TowerTextPlacement towerTextPlacement(int side, int piece, float along, int rise);
/// Local position of a label's icon for a name of this many characters.
Vec3 towerTextIconPosition(int length);
/// Half the width of a label's icon, in the label's local units.
inline constexpr float kTowerTextIconHalfWidth = 1.2f;
/// Where along its side a label's centre may stand so that it stays on its side's wall: its text
/// reaches textHalfWidth (world units) on the far side of the centre, its icon iconReach on the
/// near side. x is the lowest place, y the highest; both the wall's middle for a label wider than the wall.
Vec2 towerTextSpanOnWall(float textHalfWidth, float iconReach);
/// The distance along its side at which a label is centred so that it stays on its side's wall
/// (see towerTextSpanOnWall). A label that fits is moved the least; one wider than the wall is centred on it.
float towerTextAlongOnWall(float along, float textHalfWidth, float iconReach);

/// Whether the tower gem of side `side` of piece `piece` shows on stage `stage` (the shown number).
/// Never on stages divisible by 5.
bool towerGemOn(int stage, int piece, int side);

/// Difficulty group of floor n of the endless tower.
int infiniteDifficulty(int floorNumber);

} // namespace rr

namespace rr::tower {

/// The middle of side s's driving line at the road surface, in a piece's local space.
inline Vec3 sideMiddle(int s) {
    const float y = kSideRise * static_cast<float>(s) + kSideRise * 0.5f;
    switch (s & 3) {
    case 0: return {kBodyMinX + kWallLength / 2, y, kLineMinZ};
    case 1: return {kLineMaxX, y, kBodyMaxZ - kWallLength / 2};
    case 2: return {kBodyMinX + kWallLength / 2, y, kLineMaxZ};
    default: return {kLineMinX, y, kBodyMaxZ - kWallLength / 2};
    }
}

/// The corner where side s starts, at the road surface, in a piece's local space.
inline Vec3 sideStartCorner(int s) {
    const float y = kSideRise * static_cast<float>(s);
    switch (s & 3) {
    case 0: return {kLineMinX, y, kLineMinZ};
    case 1: return {kLineMaxX, y, kLineMinZ};
    case 2: return {kLineMaxX, y, kLineMaxZ};
    default: return {kLineMinX, y, kLineMaxZ};
    }
}

/// The driving line point of side s at distance d (0..21) from its start corner, on the road
/// surface, in a piece's local space. The ramp covers d 0.5..20.5; the corners stay flat.
inline Vec3 drivingLinePoint(int s, float d) {
    const float along = d - kLineOffset;  // distance along the ramp
    const float rise = kSideRise * (along <= 0 ? 0.0f : along >= kWallLength ? 1.0f : along / kWallLength);
    const float y = kSideRise * static_cast<float>(s) + rise;
    switch (s & 3) {
    case 0: return {kLineMinX + d, y, kLineMinZ};
    case 1: return {kLineMaxX, y, kLineMinZ + d};
    case 2: return {kLineMaxX - d, y, kLineMaxZ};
    default: return {kLineMinX, y, kLineMaxZ - d};
    }
}

} // namespace rr::tower
