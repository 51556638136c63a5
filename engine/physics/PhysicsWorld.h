#pragma once
// The rigid-body world of a scene, on Bullet (with the broadphase of SweepBroadphase.h, so bodies and
// colliders join and leave without allocating). It never steps by itself: the host makes one,
// provides it (RigidBody and collider components find it there when they are enabled) and gives
// it to the frame loop, which steps it once per physics step and shows it between steps:
//     engine.provide<PhysicsWorld>(&world);
//     engine.setWorld(&world);
// Code that drives a world of its own may call step() itself instead.
//
// One step:
//   1. kinematic bodies take their object's pose; dynamic bodies whose object was moved by game
//      code jump there; static colliders whose object moved follow it
//   2. one Bullet tick of dt (angular speeds are capped before the solver runs and after it)
//   3. dynamic bodies write their pose to their object's transform
//   4. onContactBegin / onTriggerEnter go to the behaviours of both objects of every pair that
//      started touching in this tick

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/SteppedWorld.h"
#include "engine/physics/ContactTracker.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btCollisionObject;

namespace rr {

class SceneObject;
class RigidBody;
class Collider;
class SweepBroadphase;

struct RaycastHit {
    SceneObject* object = nullptr;  ///< the object whose collider was hit
    Vec3 point;                     ///< world position of the hit
    Vec3 normal;                    ///< surface normal at the hit, unit length
    float distance = 0;             ///< from the ray origin, world units
};

class PhysicsWorld : public SteppedWorld {
public:
    /// An empty world with gravity (0, -9.81, 0); needs no window or GL.
    explicit PhysicsWorld(Log& log);
    /// Takes every body and collider out first; the host should stop providing the world before.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// World gravity in units/s^2; default (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    /// Sets world gravity (units/s^2) for every body that uses gravity.
    void setGravity(Vec3 acceleration);

    /// Advances exactly one tick of dt seconds (dt > 0), then dispatches contact and trigger events.
    /// A bad dt, or a call from inside an event handler, is logged and ignored.
    void step(double dt) override;
    /// A step passes and nothing moves: every body is shown where it is.
    void holdStill() override;
    /// Shows every dynamic body `blend` (0 to 1] of the way through the last step, on its object's
    /// transform (its own pose stays as the step left it).
    void present(double blend) override;

    /// The closest non-trigger collider along the ray from origin in direction (any length) within
    /// maxDistance world units; none for a zero direction or a non-positive distance. Sees poses as of
    /// the last step.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const;

    /// Steps taken so far.
    std::uint64_t stepCount() const { return steps_; }
    /// Wall-clock seconds spent inside Bullet's ticks so far (benchmarks split a frame with it).
    double bulletSeconds() const { return bulletSeconds_; }
    /// Bodies (dynamic and kinematic) now in the world.
    std::size_t bodyCount() const { return bodies_.size() - bodyGaps_; }
    /// Dynamic bodies now simulated (awake); sleeping and kinematic ones cost the solver nothing.
    std::size_t awakeBodyCount() const;
    /// Static colliders now in the world.
    std::size_t staticColliderCount() const { return statics_.size(); }
    /// Collider pairs touching after the last step.
    std::size_t touchingPairCount() const { return contacts_.touchingCount(); }
    /// Grows internal lists for this many bodies, static colliders and touching pairs, so that
    /// objects joining and leaving the world allocate nothing while they stay within them.
    void reserve(std::size_t bodies, std::size_t statics, std::size_t pairs);

    Log& log() const { return log_; }

private:
    friend class RigidBody;
    friend class Collider;

    std::uint32_t nextId() { return nextId_++; }
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void closeBodyGaps();
    void addStatic(Collider& collider);
    void removeStatic(Collider& collider);
    /// Wakes the dynamic bodies whose contacts include this object (it is leaving or moving).
    void wakeTouching(const btCollisionObject& object);
    btDiscreteDynamicsWorld& dynamics() { return *world_; }
    static void beforeSolve(btDynamicsWorld* world, float dt);
    static void afterSolve(btDynamicsWorld* world, float dt);
    void dispatch();

    Log& log_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<SweepBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<RigidBody*> bodies_;  ///< in the order they joined; one that left is a null gap until the next step
    std::size_t bodyGaps_ = 0;
    std::vector<Collider*> statics_;
    ContactTracker contacts_;
    std::vector<ContactBegin> begun_;
    Vec3 gravity_{0, -9.81f, 0};
    std::uint32_t nextId_ = 1;
    std::uint64_t steps_ = 0;
    double bulletSeconds_ = 0;
    bool stepping_ = false;
};

} // namespace rr
