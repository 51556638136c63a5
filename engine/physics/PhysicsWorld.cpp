#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SweepBroadphase.h"

namespace rr {

namespace {

/// Boxes on triangle meshes get a full contact patch in one tick (several perturbed contact
/// points) instead of one point per tick; without it a small box spins up on its first point and
/// falls through a large ramp triangle. Spheres keep the plain single point: perturbing a round
/// shape only adds jitter, and a resting ball would never sleep.
class CollisionConfig : public btDefaultCollisionConfiguration {
public:
    CollisionConfig() : single_(m_pdSolver) { setConvexConvexMultipointIterations(3, 3); }
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int type0, int type1) override {
        btCollisionAlgorithmCreateFunc* f =
            btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(type0, type1);
        bool sphere = type0 == SPHERE_SHAPE_PROXYTYPE || type1 == SPHERE_SHAPE_PROXYTYPE;
        return sphere && f == m_convexConvexCreateFunc ? &single_ : f;
    }

private:
    btConvexConvexAlgorithm::CreateFunc single_;
};

} // namespace

PhysicsWorld::PhysicsWorld(Log& log)
    : log_(log),
      config_(std::make_unique<CollisionConfig>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<SweepBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                      config_.get())) {
    world_->setGravity(toBt(gravity_));
    world_->setInternalTickCallback(&PhysicsWorld::beforeSolve, this, true);
    world_->setInternalTickCallback(&PhysicsWorld::afterSolve, this, false);
    reserve(64, 64, 256);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world; they are told to let go of everything they put in it.
    while (!bodies_.empty()) {
        RigidBody* b = bodies_.back();  // never a gap: removeBody drops gaps at the end
        b->release();
        b->world_ = nullptr;
    }
    while (!statics_.empty()) statics_.back()->releaseStatic();
}

void PhysicsWorld::reserve(std::size_t bodies, std::size_t statics, std::size_t pairs) {
    bodies_.reserve(bodies);
    statics_.reserve(statics);
    broadphase_->reserve(bodies + statics);
    contacts_.reserve(pairs);
    begun_.reserve(pairs);
}

void PhysicsWorld::setGravity(Vec3 acceleration) {
    if (!isFinite(acceleration)) {
        log_.write("PHYSICS", "gravity must be finite; kept the old value");
        return;
    }
    gravity_ = acceleration;
    world_->setGravity(toBt(acceleration));
    for (RigidBody* b : bodies_)
        if (b) b->applyGravity();
}

void PhysicsWorld::addBody(RigidBody& body) {
    if (bodies_.size() == bodies_.capacity()) closeBodyGaps();  // gaps must not make the list grow
    body.worldIndex_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsWorld::removeBody(RigidBody& body) {
    if (body.worldIndex_ >= bodies_.size() || bodies_[body.worldIndex_] != &body) return;
    // A gap keeps the others' order without moving them (a level setup may take out thousands);
    // the next step closes the gaps.
    bodies_[body.worldIndex_] = nullptr;
    ++bodyGaps_;
    while (!bodies_.empty() && !bodies_.back()) {
        bodies_.pop_back();
        --bodyGaps_;
    }
}

void PhysicsWorld::closeBodyGaps() {
    if (bodyGaps_ == 0) return;
    std::erase(bodies_, nullptr);
    bodyGaps_ = 0;
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->worldIndex_ = i;
}

void PhysicsWorld::addStatic(Collider& collider) {
    statics_.push_back(&collider);
}

void PhysicsWorld::removeStatic(Collider& collider) {
    statics_.erase(std::remove(statics_.begin(), statics_.end(), &collider), statics_.end());
}

void PhysicsWorld::wakeTouching(const btCollisionObject& object) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &object) other = m->getBody1();
        if (m->getBody1() == &object) other = m->getBody0();
        if (other) const_cast<btCollisionObject*>(other)->activate();
    }
}

void PhysicsWorld::beforeSolve(btDynamicsWorld* world, float dt) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (RigidBody* b : self->bodies_)
        if (b) b->beforeSolve(dt);
}

void PhysicsWorld::afterSolve(btDynamicsWorld* world, float) {
    // Friction may spin a body up again; the cap holds at the end of the tick as well.
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (RigidBody* b : self->bodies_)
        if (b) b->afterSolve();
}

void PhysicsWorld::step(double dt) {
    if (!(dt > 0.0) || !std::isfinite(dt)) {
        log_.write("PHYSICS", "step needs a positive time; got " + std::to_string(dt));
        return;
    }
    if (stepping_) {
        log_.write("PHYSICS", "step called from inside a contact handler; ignored");
        return;
    }
    stepping_ = true;
    closeBodyGaps();
    for (RigidBody* b : bodies_) b->syncFromObject();
    for (RigidBody* b : bodies_) b->rememberStepStart();
    for (Collider* c : statics_) c->syncStatic();
    // maxSubSteps 0: exactly one internal tick of dt, nothing carried over to later calls.
    const auto tickStart = std::chrono::steady_clock::now();
    world_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - tickStart).count();
    ++steps_;
    for (RigidBody* b : bodies_)
        if (b) b->syncToObject();
    begun_.clear();
    contacts_.update(*dispatcher_, begun_);
    dispatch();
    stepping_ = false;
}

std::size_t PhysicsWorld::awakeBodyCount() const {
    std::size_t n = 0;
    for (const RigidBody* b : bodies_)
        if (b && !b->isKinematic() && !b->isSleeping()) ++n;
    return n;
}

void PhysicsWorld::holdStill() {
    for (RigidBody* b : bodies_)
        if (b) b->rememberStepStart();
}

void PhysicsWorld::present(double blend) {
    const float f = blend >= 1.0 - 1e-6 ? 1.0f : static_cast<float>(blend);
    for (RigidBody* b : bodies_)
        if (b) b->showBetween(f);
}

namespace {

bool alive(Engine& engine, SceneObject* object, ObjectHandle handle) {
    return engine.resolve(handle) == object && object->activeInHierarchy();
}

/// Calls the hook on every active behaviour of self, while both objects stay alive and active.
void notify(const ContactBegin& e, SceneObject* self, ObjectHandle selfHandle, SceneObject* other,
            ObjectHandle otherHandle) {
    for (std::size_t i = 0; i < self->components().size(); ++i) {
        if (!alive(*e.engine, self, selfHandle) || !alive(*e.engine, other, otherHandle)) return;
        auto* b = dynamic_cast<Behaviour*>(self->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (e.trigger)
            b->onTriggerEnter(*other);
        else
            b->onContactBegin(*other);
    }
}

} // namespace

void PhysicsWorld::dispatch() {
    // Every pair was collected before the first handler runs; handlers may deactivate or destroy
    // objects (bodies then leave the world), so each call checks both objects again.
    for (std::size_t i = 0; i < begun_.size(); ++i) {
        const ContactBegin e = begun_[i];
        notify(e, e.a, e.handleA, e.b, e.handleB);
        notify(e, e.b, e.handleB, e.a, e.handleA);
    }
}

namespace {

struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse();
    }
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    Vec3 dir = normalized(direction);
    if (dir == Vec3{} || !(maxDistance > 0.0f) || !isFinite(origin) || !isFinite(dir)) return std::nullopt;
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * maxDistance);
    SolidRayCallback cb(from, to);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const auto* link = static_cast<const BodyLink*>(cb.m_collisionObject->getUserPointer());
    if (!link || !link->object) return std::nullopt;
    RaycastHit hit;
    hit.object = link->object;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = normalized(fromBt(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

} // namespace rr
