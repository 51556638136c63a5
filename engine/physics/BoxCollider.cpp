#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletMath.h"

namespace rr {

namespace {
// Bullet keeps the margin inside a box's extents; the default 0.04 would eat a small box, so it
// shrinks with the box.
constexpr float kMaxMargin = 0.04f;
constexpr float kMarginPerHalfExtent = 0.2f;
} // namespace

void BoxCollider::setSize(Vec3 localSize) {
    if (!(localSize.x > 0.0f && localSize.y > 0.0f && localSize.z > 0.0f) || !isFinite(localSize)) {
        warn("box collider size must be positive on every axis; kept the old size");
        return;
    }
    size_ = localSize;
    changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 worldScale) const {
    Vec3 half = absolute(scale(size_, worldScale)) * 0.5f;
    float smallest = std::min({half.x, half.y, half.z});
    if (!(smallest > 0.0f) || !isFinite(half)) {
        warn("box collider has no volume at this object scale");
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(toBt(half));
    box->setMargin(std::min(kMaxMargin, kMarginPerHalfExtent * smallest));
    return box;
}

} // namespace rr
