#pragma once
// A rigid body on its scene object, shaped by the object's collider components (several colliders
// or offset centers make a compound). It joins the world when it becomes active and enabled, at the
// object's pose, and leaves it when deactivated or disabled (velocities are then forgotten).
// Once built, the Bullet body and its shapes are kept while out of the world, so joining again
// allocates nothing; the shapes are made again only if the object's colliders, their data or the
// object's scale changed meanwhile.
// Dynamic bodies write their pose to the object after every step; kinematic bodies follow the
// object's transform. Colliders on child objects are not part of the body.
// Between steps the world may show a dynamic body part of the way from its pose before the last
// step to its pose after it (PhysicsWorld::present): the object's transform then holds that shown
// pose, while position() and rotation() always give the body's own.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/physics/BodyLink.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace rr {

class PhysicsWorld;
class Collider;

enum class ForceMode {
    Force,           ///< newtons, over the next tick (velocity += f / mass * dt)
    Acceleration,    ///< units/s^2, over the next tick, mass ignored (velocity += a * dt)
    Impulse,         ///< at once (velocity += impulse / mass)
    VelocityChange,  ///< at once, mass ignored (velocity += v)
};

/// Per-axis switches in world axes.
struct AxisLocks {
    bool x = false, y = false, z = false;
    bool operator==(const AxisLocks&) const = default;
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    /// Mass in kg, > 0; default 1. Bad values are logged and ignored.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Whether world gravity acts on this body; default true.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// Fraction of linear velocity lost per second, 0..1; default 0.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float perSecond);
    /// Fraction of angular velocity lost per second, 0..1; default 0.
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float perSecond);
    /// Cap on the angular speed in rad/s, held inside every step before and after the solver; default 7.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    /// World axes along which the body's position never changes; default none.
    AxisLocks freezePosition() const { return freezePosition_; }
    void setFreezePosition(AxisLocks locks);
    /// World axes about which the body never turns; default none.
    AxisLocks freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(AxisLocks locks);
    /// A kinematic body follows its object's transform and pushes dynamic bodies; default false.
    /// Switching either way zeroes the velocities; a body made dynamic starts falling at once.
    /// Kinematic bodies touch (and report contacts with) dynamic bodies only.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    /// Adds a linear force (see ForceMode). Ignored while kinematic or out of the world.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about the center: Impulse gives angular velocity += inverse world inertia * t,
    /// VelocityChange angular velocity += t, Force and Acceleration act over the next tick.
    /// The result is capped at maxAngularVelocity right away.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Linear velocity in units/s (a kinematic body reports the speed of its last move).
    Vec3 velocity() const;
    /// Sets the linear velocity (units/s); locked axes stay at zero; ignored while kinematic.
    void setVelocity(Vec3 unitsPerSecond);
    /// Angular velocity in rad/s about world axes.
    Vec3 angularVelocity() const;
    /// Sets the angular velocity (rad/s), capped at maxAngularVelocity; ignored while kinematic.
    void setAngularVelocity(Vec3 radiansPerSecond);

    /// Puts the body to rest until something wakes it (a touch, a force, wakeUp, a move).
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    /// The body's world position and rotation (the object's when out of the world).
    Vec3 position() const;
    Quat rotation() const;
    /// Teleports body and object to a world position / rotation; velocities are kept.
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    /// Kinematic: moves there during the next step, so touching bodies are pushed along.
    /// Dynamic: the same as setPosition / setRotation.
    void movePosition(Vec3 world);
    void moveRotation(Quat world);

    /// True while the body is simulated (active, enabled and a world was found).
    bool inWorld() const { return body_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    bool includes(const Collider* c) const;
    /// The object's colliders changed: rebuilds the shape in place, keeping velocities.
    void collidersChanged();
    /// Joins the world, as a body new in every respect, at the object's pose.
    void build();
    /// Leaves the world; the Bullet body and shapes stay for the next build.
    void release();
    /// Makes the shapes from the object's colliders at its scale now, and notes what they came from.
    void takeShapes(std::vector<std::unique_ptr<btCollisionShape>>& shapes,
                    std::unique_ptr<btCompoundShape>& compound, btCollisionShape*& shape);
    /// The kept shapes came from exactly the colliders the object has now, as they are now, at its scale now.
    bool shapesCurrent() const;
    /// Logs each collider that cannot be part of a body.
    void reportLeftOut() const;
    void applyMassAndType();
    void applyGravity();
    void applyFactors();
    void applyMaterial();
    void applySweep();
    /// Before the tick: follow the object's pose (kinematic) or a pose game code set (dynamic).
    void syncFromObject();
    /// Inside the tick, before the solver.
    void beforeSolve(float dt);
    /// Inside the tick, after the solver.
    void afterSolve();
    /// After the tick: write the pose to the object.
    void syncToObject();
    void capSpin();
    void rememberObjectPose();
    /// Before the tick: the pose the shown pose starts from.
    void rememberStepStart();
    /// Puts the object at the pose `blend` of the way through the last step (1: the body's own).
    void showBetween(float blend);

    /// A collider the shapes were made from, and its version then.
    struct ShapeSource {
        const Collider* collider;
        std::uint64_t version;
    };

    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;  ///< its place in the world's list of bodies
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> kept_;  ///< made at the first build, kept until the component goes
    btRigidBody* body_ = nullptr;        ///< kept_ while it is in the world
    std::vector<const Collider*> colliders_;  ///< the colliders that gave a shape
    std::vector<ShapeSource> sources_;        ///< every collider looked at, also those that gave none
    Vec3 shapeScale_;                         ///< the object's scale when the shapes were made
    BodyLink link_;

    float mass_ = 1.0f;
    bool useGravity_ = true;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;
    float maxAngularVelocity_ = 7.0f;
    AxisLocks freezePosition_;
    AxisLocks freezeRotation_;
    bool kinematic_ = false;
    bool sweptMove_ = false;  ///< the next kinematic pose change is a move, not a teleport
    bool mixedWarned_ = false;
    bool wasAwake_ = false;   ///< awake before this tick, so its last move is written back
    Vec3 pendingSpinRate_;    ///< angular acceleration for the next tick, rad/s^2
    Vec3 pendingTorque_;      ///< torque for the next tick, N*m
    Vec3 objectPos_;          ///< object pose as last read or written, to notice edits by game code
    Quat objectRot_;
    std::uint64_t objectStamp_ = 0;  ///< the transform's world stamp when objectPos_ was taken
    Vec3 stepStartPos_;       ///< the body's pose before the last step (after a teleport: the new pose)
    Quat stepStartRot_;
    bool shownBetween_ = false;  ///< the object holds a pose between steps, not the body's own
};

} // namespace rr
