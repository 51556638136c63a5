#pragma once
// Base of the collider components. On an object with an active RigidBody a collider is part of that
// body's shape; otherwise it is a static collider of its own, in the world while it is active and
// enabled, following its object when the object is moved. The object's world scale sizes the shape.
// A static collider keeps its Bullet object and shape while out of the world, so joining again
// allocates nothing unless its data or the object's scale changed meanwhile.
//
// Contact materials combine as Bullet does: friction and bounciness multiply between the two
// colliders; rolling friction is a.rolling * b.friction + b.rolling * a.friction.

#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/physics/BodyLink.h"

class btCollisionShape;
class btCollisionObject;

namespace rr {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Shape offset in the object's local space (scaled with the object); default (0, 0, 0).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 local);
    /// A trigger reports entry (onTriggerEnter) and never pushes; default false.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Sliding friction coefficient, >= 0; default 0.6.
    float friction() const { return friction_; }
    void setFriction(float coefficient);
    /// Resistance to rolling, >= 0; default 0.
    float rollingFriction() const { return rollingFriction_; }
    void setRollingFriction(float coefficient);
    /// Restitution 0 (no bounce) to 1; default 0.
    float bounciness() const { return bounciness_; }
    void setBounciness(float restitution);

    /// True while this collider is a static collider in a world.
    bool isStaticInWorld() const { return static_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    /// The shape for an object of this world scale, centred on the origin; null (with a log line)
    /// when the collider's data cannot make one.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const = 0;
    /// Whether the shape may belong to a rigid body (triangle meshes may not).
    virtual bool allowedOnBody() const { return true; }
    /// The collider's data changed: gives it a new version and rebuilds what was made from it.
    void changed();
    void warn(const char* message) const;

private:
    friend class RigidBody;
    friend class PhysicsWorld;

    /// Different for every state of every collider: changes with each change of its data.
    std::uint64_t version() const { return version_; }
    RigidBody* activeBody() const;
    void createStatic(PhysicsWorld& world);
    void releaseStatic();
    /// Before a tick: follows the object when it moved or changed scale (looked at only when its
    /// transform or one above it was set since).
    void syncStatic();
    void applyToStatic();
    void replaceStaticShape(std::unique_ptr<btCollisionShape> shape);

    Vec3 center_;
    bool trigger_ = false;
    float friction_ = 0.6f;
    float rollingFriction_ = 0.0f;
    float bounciness_ = 0.0f;

    std::uint64_t version_;

    PhysicsWorld* world_ = nullptr;  ///< set while static_ is in that world
    std::unique_ptr<btCollisionShape> staticShape_;
    std::uint64_t staticShapeVersion_ = 0;  ///< the version staticShape_ was made from
    Vec3 staticShapeScale_;                 ///< and the object's scale then
    std::unique_ptr<btCollisionObject> keptStatic_;  ///< made when first static, kept until the component goes
    btCollisionObject* static_ = nullptr;            ///< keptStatic_ while it is in the world
    BodyLink link_;
    Vec3 lastPos_;
    Quat lastRot_;
    Vec3 lastScale_;
    std::uint64_t lastStamp_ = 0;  ///< the transform's world stamp when last* were read
};

} // namespace rr
