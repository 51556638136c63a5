#pragma once
// The sizes of the tower and its roads, in world units; the geometry, the models, the colliders, the
// car's path and the tests compute from these. The body is the square x 0..20, z -20..0; the roads
// run around it, the car's driving line 0.5 outside the walls, one side per floor, each ramp rising
// kSideRise over the wall's length. The driving line's corners are at x -0.5 / 20.5, z -20.5 / 0.5.

namespace rr::tower {

inline constexpr float kWallLength = 20;     ///< one side of the body, and the ramp along it
inline constexpr float kSideRise = 5;        ///< height a ramp climbs (one floor)
inline constexpr float kPieceHeight = 4 * kSideRise;  ///< four floors make a tower piece
inline constexpr float kRoadWidth = 1;       ///< from the wall out, centred on the driving line
inline constexpr float kRoadThickness = 0.45f;
inline constexpr float kLineOffset = 0.5f;   ///< driving line distance outside the wall
inline constexpr float kBodyMinX = 0, kBodyMaxX = kBodyMinX + kWallLength;
inline constexpr float kBodyMaxZ = 0, kBodyMinZ = kBodyMaxZ - kWallLength;
inline constexpr float kStoneHeight = 2 * kPieceHeight;  ///< the tower body covers two pieces

/// The corners of the driving line.
inline constexpr float kLineMinX = kBodyMinX - kLineOffset, kLineMaxX = kBodyMaxX + kLineOffset;
inline constexpr float kLineMinZ = kBodyMinZ - kLineOffset, kLineMaxZ = kBodyMaxZ + kLineOffset;
/// One side of the driving line from corner to corner (21): the ramp and a flat half unit at each end.
inline constexpr float kLineSideLength = kWallLength + 2 * kLineOffset;

/// Yaw (degrees) that turns a ramp's local +z (uphill) along side s's travel direction:
/// Back +x, Right +z, Forward -x, Left -z. Local +x then points away from the wall.
inline constexpr float kSideYaw[4] = {90, 0, -90, 180};

static_assert(kLineMinX == -0.5f && kLineMaxX == 20.5f && kLineMinZ == -20.5f && kLineMaxZ == 0.5f);
static_assert(kLineSideLength == 21 && kPieceHeight == 20);

} // namespace rr::tower
