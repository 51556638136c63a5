#pragma once
// Sizes of the tower and its roads, shared by the models, the colliders and the tests.
// The tower body is the square x 0..20, z -20..0; the roads run around it 0.5 outside the walls
// (the car's driving line), one side per floor, each rising kSideRise over kSideLength.

#include "engine/base/Math.h"

namespace rr::tower {

inline constexpr float kSideLength = 20;     ///< length of one ramp along the wall
inline constexpr float kSideRise = 5;        ///< height a ramp climbs (one floor)
inline constexpr float kPieceHeight = 20;    ///< four floors
inline constexpr float kRoadWidth = 1;       ///< from the wall out, centred on the driving line
inline constexpr float kRoadThickness = 0.45f;
inline constexpr float kLineOffset = 0.5f;   ///< driving line distance outside the wall
inline constexpr float kBodyMinX = 0, kBodyMaxX = 20, kBodyMinZ = -20, kBodyMaxZ = 0;
inline constexpr float kStoneHeight = 40;    ///< the tower body covers two pieces

/// Yaw (degrees) that turns a ramp's local +z (uphill) along side s's travel direction:
/// Back +x, Right +z, Forward -x, Left -z. Local +x then points away from the wall.
inline constexpr float kSideYaw[4] = {90, 0, -90, 180};

/// The middle of side s's driving line at the road surface, in a piece's local space.
inline Vec3 sideMiddle(int s) {
    const float y = kSideRise * static_cast<float>(s) + kSideRise * 0.5f;
    switch (s & 3) {
    case 0: return {10, y, -20.5f};
    case 1: return {20.5f, y, -10};
    case 2: return {10, y, 0.5f};
    default: return {-0.5f, y, -10};
    }
}

/// The corner where side s starts, at the road surface, in a piece's local space.
inline Vec3 sideStartCorner(int s) {
    const float y = kSideRise * static_cast<float>(s);
    switch (s & 3) {
    case 0: return {-0.5f, y, -20.5f};
    case 1: return {20.5f, y, -20.5f};
    case 2: return {20.5f, y, 0.5f};
    default: return {-0.5f, y, 0.5f};
    }
}

/// The driving line point of side s at distance d (0..21) from its start corner, on the road
/// surface, in a piece's local space. The ramp covers d 0.5..20.5; the corners stay flat.
inline Vec3 drivingLinePoint(int s, float d) {
    const float along = d - kLineOffset;  // distance along the ramp
    const float rise = kSideRise * (along <= 0 ? 0.0f : along >= kSideLength ? 1.0f : along / kSideLength);
    const float y = kSideRise * static_cast<float>(s) + rise;
    switch (s & 3) {
    case 0: return {-0.5f + d, y, -20.5f};
    case 1: return {20.5f, y, -20.5f + d};
    case 2: return {20.5f - d, y, 0.5f};
    default: return {-0.5f, y, 0.5f - d};
    }
}

} // namespace rr::tower
