/*
 * Ties a scene object to a Bullet rigid body: it builds the body from the object's colliders,
 * keeps the two poses in step and puts settings and forces through to Bullet. Enabling finds the
 * PhysicsWorld and builds; disabling takes the body out but keeps its memory and shapes for the
 * next build. In each step the world calls syncFromObject, rememberStepStart, beforeSolve,
 * afterSolve and syncToObject in that order, and showBetween later blends the displayed pose. The
 * remembered object pose and stamp are what tell a move by game code from a write made here, so
 * code that writes the transform for the body must refresh them.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Renew.h"

namespace rr {

namespace {
// Bullet's defaults (0.8 units/s, 1 rad/s) put slowly rolling bodies to sleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// A body that moves more than half its smallest half-extent in one tick is swept with a sphere that
// fits inside it, so small fast bodies do not pass through thin ramps.
constexpr float kCcdThresholdPerHalfExtent = 0.5f;
constexpr float kCcdSphereRadiusPerHalfExtent = 0.9f;

// Turns locks into the per-axis multiplier Bullet expects, 0 for a locked axis and 1 for a free
// one: a lock on y alone gives (1, 0, 1).
btVector3 lockFactor(AxisLocks locks) {
    return btVector3(locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f);
}
} // namespace

RigidBody::RigidBody() = default;

// Bullet's world holds a raw pointer to the body, so it has to be taken out before kept_ and the
// shapes are destroyed.
RigidBody::~RigidBody() { release(); }

// ---- life cycle ---------------------------------------------------------------------------------

void RigidBody::onEnable() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world) {
        engine().log().write("PHYSICS", "no PhysicsWorld service: the body of \"" + object().name() +
                                            "\" is not simulated");
        return;
    }
    // Set before build, which does nothing without a world.
    world_ = world;
    link_.object = &object();
    link_.id = world->nextId();
    // Colliders that stood alone until now become part of this body.
    for (const auto& c : object().components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->releaseStatic();
    build();
}

// The world pointer is copied first because world_ is cleared before the colliders need it. When
// the whole object goes inactive its colliders fail isActiveAndEnabled, so none of them turns
// static. Pending torque is dropped so that it can't act after a later enable.
void RigidBody::onDisable() {
    PhysicsWorld* world = world_;
    release();
    world_ = nullptr;
    pendingSpinRate_ = {};
    pendingTorque_ = {};
    // Only this component was disabled: its colliders stand alone again.
    if (!world) return;
    for (const auto& c : object().components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->isActiveAndEnabled())
            collider->createStatic(*world);
}

// Makes the Bullet body and joins the world; a no-op without a world or when a body is already in
// it. Shapes are reused if shapesCurrent says so, otherwise new ones are made in locals and
// swapped in only after the body points at them, so the body never refers to a destroyed shape.
void RigidBody::build() {
    if (!world_ || body_) return;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // stay empty when the kept shapes serve
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    bool remade = !shapesCurrent();
    if (remade) {
        takeShapes(shapes, compound, shape);
    } else {
        // takeShapes would have logged the colliders left out; this branch skips it, so the report
        // is made here.
        reportLeftOut();
        shape = compound_ ? compound_.get() : shapes_.front().get();
    }

    // Mass 0 is a placeholder; applyMassAndType sets the real mass and inertia before the body
    // joins the world.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
    info.m_startWorldTransform = toBt(transform().position(), transform().rotation());
    if (kept_)
        renew(*kept_, info);
    else
        kept_ = std::make_unique<btRigidBody>(info);
    if (remade) {
        shapes_.swap(shapes);  // the old shapes go at the end of this scope; the body let go of them
        compound_.swap(compound);
    }
    body_ = kept_.get();
    body_->setUserPointer(&link_);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Gravity is set per body in applyGravity. Without this flag, addRigidBody and the world's
    // setGravity would overwrite it, and a body with useGravity_ off would fall.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setDamping(linearDamping_, angularDamping_);
    applyMaterial();
    applyFactors();
    // Must run before addRigidBody, which sorts the body as static, kinematic or dynamic from its
    // flags at that moment.
    applyMassAndType();
    applySweep();
    world_->dynamics().addRigidBody(body_);
    world_->addBody(*this);
    // Comes after the mass is set, because Bullet multiplies the acceleration by the mass to get
    // the force it applies.
    applyGravity();
    // The object's present pose is the body's starting pose, so the next syncFromObject must not
    // read it as a move.
    rememberObjectPose();
    wasAwake_ = true;
}

// Takes the body out of the world; calling it again does nothing. kept_ and the shapes stay for
// the next build, and world_ is left for the caller to clear.
void RigidBody::release() {
    if (!body_) return;
    if (world_) {
        // Has to come before the removal, which discards the contact manifolds that wakeTouching
        // searches. Otherwise a sleeping body resting on this one would stay hanging in the air.
        world_->wakeTouching(*body_);
        world_->dynamics().removeRigidBody(body_);
        world_->removeBody(*this);
    }
    body_ = nullptr;
}

// True only for colliders that gave a shape at the last takeShapes; one whose makeShape returned
// null is not included.
bool RigidBody::includes(const Collider* c) const {
    return std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end();
}

void RigidBody::reportLeftOut() const {
    for (const auto& c : object().components()) {
        auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider && collider->isActiveAndEnabled() && !collider->allowedOnBody())
            engine().log().write("PHYSICS", "a mesh collider cannot be part of the rigid body of \"" +
                                                object().name() + "\"; it is left out (use box or sphere colliders)");
    }
}

// Compares the object's scale and its usable colliders, in component order, with what the kept
// shapes were made from. The version catches changed data as well as a different collider at a
// reused address. The final count catches one missing at the end: with sources A and B and only A
// still enabled, n ends at 1, not 2, and the shapes are remade.
bool RigidBody::shapesCurrent() const {
    if (shapes_.empty() || !(transform().lossyScale() == shapeScale_)) return false;
    std::size_t n = 0;
    for (const auto& c : object().components()) {
        auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || !collider->isActiveAndEnabled() || !collider->allowedOnBody()) continue;
        if (n == sources_.size() || sources_[n].collider != collider || sources_[n].version != collider->version())
            return false;
        ++n;
    }
    return n == sources_.size();
}

// Makes new shapes from the active colliders and records their sources. The results go to the
// caller's locals, since the body may still point at the old shapes; the caller swaps them in once
// it no longer does. `shape` comes back as the one to give the body.
void RigidBody::takeShapes(std::vector<std::unique_ptr<btCollisionShape>>& shapes,
                           std::unique_ptr<btCompoundShape>& compound, btCollisionShape*& shape) {
    reportLeftOut();
    colliders_.clear();
    sources_.clear();
    const Vec3 scaleNow = transform().lossyScale();
    shapeScale_ = scaleNow;
    std::vector<Vec3> offsets;
    for (const auto& c : object().components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || !collider->isActiveAndEnabled() || !collider->allowedOnBody()) continue;
        // Recorded even if makeShape then returns null, so that shapesCurrent finds the same list
        // next time and doesn't rebuild for a collider that has no shape.
        sources_.push_back(ShapeSource{collider, collider->version()});
        std::unique_ptr<btCollisionShape> s = collider->makeShape(scaleNow);
        if (!s) continue;
        colliders_.push_back(collider);
        // The centre is in local units, so it scales with the object: centre (1, 0, 0) at scale 2
        // sits 2 units from the origin.
        offsets.push_back(scale(collider->center(), scaleNow));
        shapes.push_back(std::move(s));
    }
    if (shapes.empty()) {
        // A body without colliders moves but touches nothing.
        shapes.push_back(std::make_unique<btEmptyShape>());
        shape = shapes.back().get();
        return;
    }
    // A lone shape at the origin needs no compound around it. One with an offset does, because the
    // body's origin has to stay at the object's position.
    if (shapes.size() == 1 && offsets[0] == Vec3{}) {
        shape = shapes[0].get();
        return;
    }
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i)
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(offsets[i])), shapes[i].get());
    shape = compound.get();
}

// Swaps in new shapes while the body is out of the world and puts a dynamic body's velocities back
// afterwards. With no body there is nothing to do: the next build notices the new versions through
// shapesCurrent.
void RigidBody::collidersChanged() {
    if (!body_ || !isActiveAndEnabled()) return;
    btVector3 v = body_->getLinearVelocity();
    btVector3 w = body_->getAngularVelocity();
    world_->wakeTouching(*body_);
    world_->dynamics().removeRigidBody(body_);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    takeShapes(shapes, compound, shape);
    body_->setCollisionShape(shape);
    shapes_.swap(shapes);  // the old shapes go at the end of this scope, after the body let go of them
    compound_.swap(compound);
    applyMaterial();
    applyMassAndType();
    applySweep();
    world_->dynamics().addRigidBody(body_);
    applyGravity();
    if (!kinematic_) {
        body_->setLinearVelocity(v);
        body_->setAngularVelocity(w);
    }
}

// ---- applying settings to the Bullet body ---------------------------------------------------------

void RigidBody::applySweep() {
    // Derives the sweep from the shape's bounds, so it must run again whenever the shape changes.
    // A box of 1 x 1 x 0.2 has a smallest half-extent of 0.1: it is swept once it moves more than
    // 0.05 in a tick, with a sphere of radius 0.09.
    const btCollisionShape* shape = body_->getCollisionShape();
    if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
        // A threshold of 0 turns the sweep off; an empty shape has no extent to derive one from.
        body_->setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float smallest = std::min({half.x(), half.y(), half.z()});
    body_->setCcdMotionThreshold(kCcdThresholdPerHalfExtent * smallest);
    body_->setCcdSweptSphereRadius(kCcdSphereRadiusPerHalfExtent * smallest);
}

// Gives the body its kinematic or dynamic role. Call it while the body is out of the world, since
// Bullet reads the role when the body joins, and after the shape is set, since the inertia comes
// from it.
void RigidBody::applyMassAndType() {
    int flags = body_->getCollisionFlags();
    if (kinematic_) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet only updates the speed of kinematic bodies that are awake.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = body_->getCollisionShape();
        // Bullet's empty shape can't compute an inertia, so a stand-alone value is used: mass 2
        // gives 0.2 on each axis. Zero would make Bullet treat the body as impossible to spin.
        if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);  // a solid ball of radius 0.5
        else
            shape->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        body_->updateInertiaTensor();
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
}

void RigidBody::applyGravity() {
    if (!body_ || !world_) return;
    body_->setGravity(toBt(useGravity_ ? world_->gravity() : Vec3{}));
}

void RigidBody::applyFactors() {
    if (!body_) return;
    body_->setLinearFactor(lockFactor(freezePosition_));
    body_->setAngularFactor(lockFactor(freezeRotation_));
    // The factors scale only forces and impulses, so speed already present on a newly locked axis
    // has to be removed here: (1, 2, 3) with y locked becomes (1, 0, 3).
    body_->setLinearVelocity(body_->getLinearVelocity() * lockFactor(freezePosition_));
    body_->setAngularVelocity(body_->getAngularVelocity() * lockFactor(freezeRotation_));
}

// A Bullet body has one material and one contact response, so the first collider in component
// order supplies friction, rolling friction and bounciness for the whole body. It becomes a
// trigger only if all its colliders are triggers; with no colliders it counts as solid. The mixed
// case is logged once per component.
void RigidBody::applyMaterial() {
    const Collider* first = colliders_.empty() ? nullptr : colliders_.front();
    body_->setFriction(first ? first->friction() : 0.6f);
    body_->setRollingFriction(first ? first->rollingFriction() : 0.0f);
    body_->setRestitution(first ? first->bounciness() : 0.0f);
    bool anyTrigger = false, allTrigger = !colliders_.empty();
    for (const Collider* c : colliders_) {
        anyTrigger = anyTrigger || c->isTrigger();
        allTrigger = allTrigger && c->isTrigger();
    }
    if (anyTrigger && !allTrigger && !mixedWarned_) {
        mixedWarned_ = true;
        engine().log().write("PHYSICS", "the body of \"" + object().name() +
                                            "\" has trigger and solid colliders; the whole body is solid");
    }
    link_.trigger = allTrigger;
    int flags = body_->getCollisionFlags();
    if (allTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
}

// ---- settings -------------------------------------------------------------------------------------

void RigidBody::setMass(float kg) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        engine().log().write("PHYSICS", "mass must be positive; \"" + object().name() + "\" keeps " +
                                            std::to_string(mass_));
        return;
    }
    mass_ = kg;
    // A kinematic body keeps Bullet mass 0; the stored value is used when it turns dynamic.
    if (body_ && !kinematic_) {
        btVector3 inertia(0, 0, 0);
        if (body_->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);
        else
            body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        body_->updateInertiaTensor();
        applyGravity();
    }
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    applyGravity();
}

void RigidBody::setLinearDamping(float perSecond) {
    if (!std::isfinite(perSecond)) return;
    // Bullet reads damping as the share of speed lost per second, so 0.25 leaves 75% after one
    // second and 1 removes all of it.
    linearDamping_ = std::clamp(perSecond, 0.0f, 1.0f);
    if (body_) body_->setDamping(linearDamping_, angularDamping_);
}

void RigidBody::setAngularDamping(float perSecond) {
    if (!std::isfinite(perSecond)) return;
    angularDamping_ = std::clamp(perSecond, 0.0f, 1.0f);
    if (body_) body_->setDamping(linearDamping_, angularDamping_);
}

void RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
    if (!(radiansPerSecond >= 0.0f) || !std::isfinite(radiansPerSecond)) {
        engine().log().write("PHYSICS", "the maximum angular speed must be zero or more; \"" + object().name() +
                                            "\" keeps " + std::to_string(maxAngularVelocity_));
        return;
    }
    // Takes hold at the next capSpin, at the latest before the next tick's solve; 0 stops all
    // spin.
    maxAngularVelocity_ = radiansPerSecond;
}

void RigidBody::setFreezePosition(AxisLocks locks) {
    freezePosition_ = locks;
    applyFactors();
}

void RigidBody::setFreezeRotation(AxisLocks locks) {
    freezeRotation_ = locks;
    applyFactors();
}

// Switches roles by taking the body out, changing it and adding it again. Velocities, forces and
// pending torque are dropped, and both remembered poses are reset so that neither the next step
// nor the blending sees a move.
void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    pendingSpinRate_ = {};
    pendingTorque_ = {};
    if (!body_) return;
    // Bullet only sorts a body into its new role when it joins the world again.
    world_->wakeTouching(*body_);
    world_->dynamics().removeRigidBody(body_);
    applyMassAndType();
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    // Start from where the object is now, without speed: game code may have moved it this frame.
    btTransform pose = toBt(transform().position(), transform().rotation());
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    body_->updateInertiaTensor();
    world_->dynamics().addRigidBody(body_);
    applyGravity();
    rememberObjectPose();
    rememberStepStart();
    shownBetween_ = false;
    sweptMove_ = false;
}

// ---- forces and velocities -------------------------------------------------------------------------

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (!isFinite(force)) {
        engine().log().write("PHYSICS", "ignored a force that is not finite on \"" + object().name() + "\"");
        return;
    }
    if (!body_ || kinematic_) return;
    btVector3 f = toBt(force);
    // Force and Acceleration act over the coming tick, the other two at once. With mass 2, a value
    // of 3 and a tick of 0.02 s, Force adds 0.03 units/s, Acceleration 0.06, Impulse 1.5 and
    // VelocityChange 3.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    body_->activate();
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    if (!isFinite(torque)) {
        engine().log().write("PHYSICS", "ignored a torque that is not finite on \"" + object().name() + "\"");
        return;
    }
    if (!body_ || kinematic_) return;
    switch (mode) {
        // Torques over the tick are turned into spin in beforeSolve, where the cap holds.
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingSpinRate_ += torque; break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(toBt(torque)); break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + toBt(torque) * body_->getAngularFactor());
            break;
    }
    capSpin();
    body_->activate();
}

Vec3 RigidBody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : Vec3{}; }

void RigidBody::setVelocity(Vec3 unitsPerSecond) {
    if (!isFinite(unitsPerSecond) || !body_ || kinematic_) return;
    body_->setLinearVelocity(toBt(unitsPerSecond) * body_->getLinearFactor());
    // Setting zero doesn't wake a sleeping body, so stopping one every frame lets it stay asleep.
    if (!(unitsPerSecond == Vec3{})) body_->activate();
}

Vec3 RigidBody::angularVelocity() const { return body_ ? fromBt(body_->getAngularVelocity()) : Vec3{}; }

void RigidBody::setAngularVelocity(Vec3 radiansPerSecond) {
    if (!isFinite(radiansPerSecond) || !body_ || kinematic_) return;
    body_->setAngularVelocity(toBt(radiansPerSecond) * body_->getAngularFactor());
    capSpin();
    if (!(radiansPerSecond == Vec3{})) body_->activate();
}

// Scales the spin down to the cap and keeps its axis: 20 rad/s under a cap of 5 is multiplied by
// 0.25. The cap is never negative, so speed is above zero whenever it divides.
void RigidBody::capSpin() {
    btVector3 w = body_->getAngularVelocity();
    float speed = w.length();
    if (speed > maxAngularVelocity_) body_->setAngularVelocity(w * (maxAngularVelocity_ / speed));
}

// ---- sleep ------------------------------------------------------------------------------------------

void RigidBody::sleep() {
    if (!body_) return;
    if (!kinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
    }
    // The forced form is needed because setActivationState refuses to leave DISABLE_DEACTIVATION,
    // the state kinematic bodies are kept in.
    body_->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (!body_) return;
    if (kinematic_) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
}

bool RigidBody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

// ---- pose -------------------------------------------------------------------------------------------

Vec3 RigidBody::position() const {
    // Between steps the transform may show a blended pose; this gives the simulated one as the
    // last tick left it.
    return body_ ? fromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quat RigidBody::rotation() const {
    return body_ ? fromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

// Teleports object and body together, keeping a dynamic body's velocity. Setting the interpolation
// pose as well keeps Bullet from turning the jump of a kinematic body into speed.
void RigidBody::setPosition(Vec3 world) {
    if (!isFinite(world)) return;
    transform().setPosition(world);
    if (!body_) return;
    btTransform pose = body_->getWorldTransform();
    pose.setOrigin(toBt(world));
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // The plain activate() below ignores kinematic bodies, so a sleeping one is woken here.
    if (kinematic_ && body_->getActivationState() == ISLAND_SLEEPING) body_->forceActivationState(DISABLE_DEACTIVATION);
    body_->activate();
    rememberObjectPose();
    stepStartPos_ = world;  // a teleport is shown at once, never blended into
    shownBetween_ = false;
}

void RigidBody::setRotation(Quat world) {
    transform().setRotation(world);
    if (!body_) return;
    btTransform pose = body_->getWorldTransform();
    pose.setRotation(toBt(world));
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // Bullet keeps the inverse inertia in world axes, so it has to be recomputed after a turn.
    body_->updateInertiaTensor();
    if (kinematic_ && body_->getActivationState() == ISLAND_SLEEPING) body_->forceActivationState(DISABLE_DEACTIVATION);
    body_->activate();
    rememberObjectPose();
    stepStartRot_ = world;
    shownBetween_ = false;
}

// For a kinematic body only the transform is written, and the remembered pose is deliberately left
// old: the next syncFromObject then sees a move, and sweptMove_ tells it to give the body speed.
// Moving 0.1 units in a tick of 0.02 s gives 5 units/s, which pushes whatever it touches. Other
// bodies just teleport.
void RigidBody::movePosition(Vec3 world) {
    if (!kinematic_ || !body_) {
        setPosition(world);
        return;
    }
    if (!isFinite(world)) return;
    transform().setPosition(world);
    sweptMove_ = true;
}

void RigidBody::moveRotation(Quat world) {
    if (!kinematic_ || !body_) {
        setRotation(world);
        return;
    }
    transform().setRotation(world);
    sweptMove_ = true;
}

void RigidBody::rememberObjectPose() {
    // Reads the pose back from the transform rather than from the body, since rounding through
    // parent transforms could make the two differ and look like a move.
    objectStamp_ = transform().worldStamp();
    objectPos_ = transform().position();
    objectRot_ = transform().rotation();
}

// ---- the step ---------------------------------------------------------------------------------------

void RigidBody::syncFromObject() {
    // Noted before the tick so that syncToObject still writes the final pose of a body that falls
    // asleep during it.
    wasAwake_ = body_->isActive();
    bool swept = sweptMove_;
    sweptMove_ = false;
    const std::uint64_t stamp = transform().worldStamp();
    // The stamp is a cheap first test; the pose comparison below it filters out changes that left
    // the world pose as it was.
    if (stamp == objectStamp_) return;
    objectStamp_ = stamp;
    Vec3 p = transform().position();
    Quat q = transform().rotation();
    if (p == objectPos_ && q == objectRot_) return;
    objectPos_ = p;
    objectRot_ = q;
    btTransform pose = toBt(p, q);
    if (kinematic_) {
        if (body_->getActivationState() == ISLAND_SLEEPING) body_->forceActivationState(DISABLE_DEACTIVATION);
        body_->setWorldTransform(pose);
        // A teleport leaves no speed behind; a move gives the body the speed of the move.
        if (!swept) body_->setInterpolationWorldTransform(pose);
        wasAwake_ = true;
    } else {
        // Game code put the object somewhere: the body jumps there and keeps its velocity.
        body_->setWorldTransform(pose);
        body_->setInterpolationWorldTransform(pose);
        body_->updateInertiaTensor();
        body_->activate(true);
        wasAwake_ = true;
    }
}

// Turns torque gathered since the last tick into spin. Torque goes through the inverse inertia, a
// spin rate doesn't: 10 rad/s² over 0.02 s adds 0.2 rad/s to any body. Both are cleared, so a
// steady torque must be added again for every tick.
void RigidBody::beforeSolve(float dt) {
    if (!body_ || kinematic_) return;
    if (!(pendingTorque_ == Vec3{})) {
        btVector3 dw = body_->getInvInertiaTensorWorld() * toBt(pendingTorque_) * dt;
        body_->setAngularVelocity(body_->getAngularVelocity() + dw * body_->getAngularFactor());
        pendingTorque_ = {};
    }
    if (!(pendingSpinRate_ == Vec3{})) {
        btVector3 dw = toBt(pendingSpinRate_) * dt;
        body_->setAngularVelocity(body_->getAngularVelocity() + dw * body_->getAngularFactor());
        pendingSpinRate_ = {};
    }
    capSpin();
}

void RigidBody::afterSolve() {
    if (body_ && !kinematic_) capSpin();
}

void RigidBody::syncToObject() {
    // Kinematic bodies follow their object, so nothing is written back. A body asleep before and
    // after the tick hasn't moved, and skipping it leaves its transform stamp alone.
    if (kinematic_ || !(wasAwake_ || body_->isActive())) return;
    const btTransform& pose = body_->getWorldTransform();
    transform().setPosition(fromBt(pose.getOrigin()));
    transform().setRotation(fromBt(pose.getRotation()));
    rememberObjectPose();
    shownBetween_ = false;
}

void RigidBody::rememberStepStart() {
    // Runs after syncFromObject, so a body that game code moved starts its blend at the new place
    // and doesn't slide there from the old one.
    const btTransform& pose = body_->getWorldTransform();
    stepStartPos_ = fromBt(pose.getOrigin());
    stepStartRot_ = fromBt(pose.getRotation());
}

void RigidBody::showBetween(float blend) {
    if (kinematic_) return;
    const btTransform& pose = body_->getWorldTransform();
    const Vec3 endPos = fromBt(pose.getOrigin());
    const Quat endRot = fromBt(pose.getRotation());
    // A body that didn't move, or a full blend, needs its real pose written only if an in-between
    // one is on display; resting bodies thus cost no transform writes. Otherwise a start at x = 1
    // and an end at x = 2 with blend 0.25 shows x = 1.25.
    if (blend >= 1.0f || (stepStartPos_ == endPos && stepStartRot_ == endRot)) {
        if (!shownBetween_) return;
        shownBetween_ = false;
        transform().setPosition(endPos);
        transform().setRotation(endRot);
    } else {
        shownBetween_ = true;
        transform().setPosition(lerp(stepStartPos_, endPos, blend));
        transform().setRotation(slerp(stepStartRot_, endRot, blend));
    }
    // The shown pose is the world's doing, not game code's: the next step must not take it as a move.
    rememberObjectPose();
}

} // namespace rr
