#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same component order and
// the same quaternion product, so values carry over unchanged (the handedness is only a reading).
// Included by the physics sources only; game code never sees Bullet types.

#include <cmath>

#include <LinearMath/btTransform.h>

#include "engine/base/Math.h"

namespace rr {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
/// A zero quaternion becomes the identity, so Bullet never builds a NaN basis.
inline btQuaternion toBt(Quat q) {
    Quat n = normalized(q);
    return btQuaternion(n.x, n.y, n.z, n.w);
}
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

} // namespace rr
