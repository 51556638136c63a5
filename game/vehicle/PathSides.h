#pragma once
// The car's square path around the tower, one side per floor: which way each side runs, the axis
// the car is spun about to roll that way, the jump direction, the distance left to the side's end
// corner and the corner turn onto the next side. Corners lie at x = -0.5 or 20.5 and
// z = -20.5 or 0.5.

#include "engine/base/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/level/Section.h"
#include "game/names/TowerSizes.h"

namespace rr::path {

inline constexpr float kCornerXMin = tower::kLineMinX, kCornerZMin = tower::kLineMinZ;
inline constexpr float kCornerXMax = tower::kLineMaxX, kCornerZMax = tower::kLineMaxZ;
/// The end-corner tests sit this far inside the corner coordinate.
inline constexpr float kCornerSlack = 0.005f;

/// The side after s: Back, Right, Forward, Left, Back, ...
inline constexpr Section next(Section s) { return static_cast<Section>((static_cast<int>(s) + 1) & 3); }
/// The side before s.
inline constexpr Section previous(Section s) { return static_cast<Section>((static_cast<int>(s) + 3) & 3); }

/// Unit direction of travel along side s (y = 0).
inline constexpr Vec3 travel(Section s) {
    switch (s) {
    case Section::Back: return {1, 0, 0};
    case Section::Right: return {0, 0, 1};
    case Section::Forward: return {-1, 0, 0};
    case Section::Left: return {0, 0, -1};
    }
    return {};
}

/// The axis the body is spun about so that it rolls along side s; also the side's locked axis.
inline constexpr Vec3 rollAxis(Section s) {
    switch (s) {
    case Section::Back: return {0, 0, -1};
    case Section::Right: return {1, 0, 0};
    case Section::Forward: return {0, 0, 1};
    case Section::Left: return {-1, 0, 0};
    }
    return {};
}

/// Travel plus three times up: the direction of a jump on side s.
inline constexpr Vec3 jumpDirection(Section s) {
    const Vec3 t = travel(s);
    return {t.x, 3, t.z};
}

/// The world axis across side s along which the body may not move: z on Back and Forward, x on
/// Right and Left.
inline constexpr AxisLocks lockAcross(Section s) {
    return (s == Section::Back || s == Section::Forward) ? AxisLocks{.z = true} : AxisLocks{.x = true};
}

/// Distance from p to the end corner of side s: 21 at the side's start corner, 0 at its end.
inline constexpr float remainingDistance(Section s, Vec3 p) {
    switch (s) {
    case Section::Back: return kCornerXMax - p.x;
    case Section::Right: return kCornerZMax - p.z;
    case Section::Forward: return p.x - kCornerXMin;
    case Section::Left: return p.z - kCornerZMin;
    }
    return tower::kLineSideLength;
}

/// Whether p has reached the end corner of side s.
inline constexpr bool pastEndCorner(Section s, Vec3 p) {
    switch (s) {
    case Section::Back: return p.x > kCornerXMax - kCornerSlack;
    case Section::Right: return p.z > kCornerZMax - kCornerSlack;
    case Section::Forward: return p.x < kCornerXMin + kCornerSlack;
    case Section::Left: return p.z < kCornerZMin + kCornerSlack;
    }
    return false;
}

/// p with its coordinate along side s set to the side's end corner; the other two kept.
inline constexpr Vec3 snapToEndCorner(Section s, Vec3 p) {
    switch (s) {
    case Section::Back: p.x = kCornerXMax; break;
    case Section::Right: p.z = kCornerZMax; break;
    case Section::Forward: p.x = kCornerXMin; break;
    case Section::Left: p.z = kCornerZMin; break;
    }
    return p;
}

/// The corner where side s starts, at height y.
inline constexpr Vec3 startCorner(Section s, float y) {
    switch (s) {
    case Section::Back: return {kCornerXMin, y, kCornerZMin};
    case Section::Right: return {kCornerXMax, y, kCornerZMin};
    case Section::Forward: return {kCornerXMax, y, kCornerZMax};
    case Section::Left: return {kCornerXMin, y, kCornerZMax};
    }
    return {};
}

/// Offset of point `other` ahead of `car` along side s (negative: behind the car).
inline constexpr float aheadOf(Section s, Vec3 car, Vec3 other) {
    switch (s) {
    case Section::Back: return other.x - car.x;
    case Section::Right: return other.z - car.z;
    case Section::Forward: return car.x - other.x;
    case Section::Left: return car.z - other.z;
    }
    return 0;
}

} // namespace rr::path
