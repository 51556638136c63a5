/*
 * Validates and stores a local radius, then turns it into a Bullet sphere sized by the object's
 * scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletMath.h"

namespace rr {

void SphereCollider::setRadius(float localRadius) {
    // Written as a negated test so that NaN is refused too.
    if (!(localRadius > 0.0f) || !std::isfinite(localRadius)) {
        warn("sphere collider radius must be positive; kept the old radius");
        return;
    }
    radius_ = localRadius;
    changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 worldScale) const {
    Vec3 s = absolute(worldScale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    float r = radius_ * std::max({s.x, s.y, s.z});
    // A zero scale or an overflowing product ends here.
    if (!(r > 0.0f) || !std::isfinite(r)) {
        warn("sphere collider has no volume at this object scale");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

} // namespace rr
