#pragma once
#include "engine/physics/Collider.h"

namespace rr {

/// A sphere; a non-uniform object scale uses its largest axis.
class SphereCollider : public Collider {
public:
    /// Radius in local units, > 0; default 0.5. Bad radii are logged and ignored.
    float radius() const { return radius_; }
    void setRadius(float localRadius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace rr
