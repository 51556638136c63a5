#pragma once
#include "engine/physics/Collider.h"

namespace rr {

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    /// Full edge lengths in local units, each > 0; default (1, 1, 1). Bad sizes are logged and ignored.
    Vec3 size() const { return size_; }
    void setSize(Vec3 localSize);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;

private:
    Vec3 size_{1, 1, 1};
};

} // namespace rr
