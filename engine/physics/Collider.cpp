/*
 * Brings a scene object's collider into Bullet in one of two ways: an active RigidBody on the same
 * object takes it in, otherwise the collider adds a static collision object of its own to the
 * PhysicsWorld. Setters end in changed(), which takes a new version and rebuilds whichever of the
 * two is in use. syncStatic() makes the static object follow the transform. static_ is non-null
 * exactly while that object is in the world; the object and its shape are kept after removal, to
 * be used again.
 */
#include "engine/physics/Collider.h"

#include <atomic>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Renew.h"
#include "engine/physics/RigidBody.h"

namespace rr {

namespace {
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// AllFilter has every bit set, so the XOR clears just the static bit: statics meet everything but
// other statics.
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

// NaN fails the comparison and infinity fails isfinite().
bool validCoefficient(float v) { return v >= 0.0f && std::isfinite(v); }

/// Versions are never handed out twice, so a collider made where a destroyed one was never matches
/// a shape made from the old one.
std::uint64_t newVersion() {
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the value before the addition, so the first version is 1. Relaxed order is
    // enough, as only uniqueness matters.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

Collider::Collider() : version_(newVersion()) {}

// Bullet's object points at this collider's shape and link_, so it must leave the world before
// they are destroyed.
Collider::~Collider() { releaseStatic(); }

void Collider::warn(const char* message) const {
    engine().log().write("PHYSICS", std::string(message) + " (object \"" + object().name() + "\")");
}

// ---- settings -------------------------------------------------------------------------------------

void Collider::setCenter(Vec3 local) {
    if (!isFinite(local)) {
        warn("collider center must be finite; kept the old one");
        return;
    }
    center_ = local;
    changed();
}

void Collider::setTrigger(bool trigger) {
    // An unchanged value returns early and spares a rebuild.
    if (trigger == trigger_) return;
    trigger_ = trigger;
    changed();
}

void Collider::setFriction(float coefficient) {
    if (!validCoefficient(coefficient)) {
        warn("friction must be zero or more; kept the old value");
        return;
    }
    friction_ = coefficient;
    changed();
}

void Collider::setRollingFriction(float coefficient) {
    if (!validCoefficient(coefficient)) {
        warn("rolling friction must be zero or more; kept the old value");
        return;
    }
    rollingFriction_ = coefficient;
    changed();
}

void Collider::setBounciness(float restitution) {
    if (!std::isfinite(restitution)) {
        warn("bounciness must be finite; kept the old value");
        return;
    }
    // Clamped, not refused: 1.5 becomes 1 and -0.2 becomes 0.
    bounciness_ = std::fmin(std::fmax(restitution, 0.0f), 1.0f);
    changed();
}

// The new version marks shapes built earlier as out of date, even when the collider is inactive
// and nothing is rebuilt now. A static collider whose new data gives no shape leaves the world; a
// later change can bring it back through createStatic().
void Collider::changed() {
    version_ = newVersion();
    if (static_) {
        std::unique_ptr<btCollisionShape> shape = makeShape(lastScale_);
        if (shape)
            replaceStaticShape(std::move(shape));
        else
            releaseStatic();
        return;
    }
    if (!isActiveAndEnabled()) return;
    // Not in a world yet, maybe because the data could not make a shape before.
    if (RigidBody* body = activeBody()) {
        if (body->inWorld()) body->collidersChanged();
        return;
    }
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) createStatic(*world);
}

void Collider::replaceStaticShape(std::unique_ptr<btCollisionShape> shape) {
    // Rebuilt in place: the collider keeps its id, so a touch in progress is not reported again.
    btCollisionObject& obj = *static_;
    // Removal drops the object's contact pairs, so whatever touches it is woken first.
    world_->wakeTouching(obj);
    world_->dynamics().removeCollisionObject(&obj);
    obj.setCollisionShape(shape.get());
    // The old shape moves into the parameter and is freed on return, when the object already
    // points at the new one.
    staticShape_.swap(shape);
    staticShapeVersion_ = version_;
    staticShapeScale_ = lastScale_;
    applyToStatic();
    // The center is scaled, then rotated, then added to the position: center (1, 0, 0) at scale 2,
    // unrotated, on an object at (5, 0, 0) lands at (7, 0, 0).
    obj.setWorldTransform(toBt(lastPos_ + lastRot_ * scale(center_, lastScale_), lastRot_));
    world_->dynamics().addCollisionObject(&obj, kStaticGroup, kStaticMask);
}

// ---- life cycle ---------------------------------------------------------------------------------

RigidBody* Collider::activeBody() const {
    // A disabled body counts as none, so the collider then stands as a static.
    RigidBody* body = object().getComponent<RigidBody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::onEnable() {
    if (RigidBody* body = activeBody()) {
        // Part of that body; a body not built yet picks this collider up when it is.
        if (body->inWorld() && !body->includes(this)) body->collidersChanged();
        return;
    }
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world) {
        warn("no PhysicsWorld service: the collider does nothing");
        return;
    }
    createStatic(*world);
}

void Collider::onDisable() {
    releaseStatic();
    // Asks for the body directly and not through activeBody(): a body that is already inactive may
    // still include this collider.
    RigidBody* body = object().getComponent<RigidBody>();
    if (body && body->includes(this)) body->collidersChanged();
}

void Collider::createStatic(PhysicsWorld& world) {
    if (static_) return;
    // Records the transform the object is built from, so syncStatic() acts only on later changes.
    lastStamp_ = transform().worldStamp();
    lastPos_ = transform().position();
    lastRot_ = transform().rotation();
    lastScale_ = transform().lossyScale();
    std::unique_ptr<btCollisionShape> shape;
    // The kept shape serves again only if version and scale both match. Disabling and enabling at
    // the same scale reuses it; a setFriction() in between forces a new one.
    if (!staticShape_ || staticShapeVersion_ != version_ || !(staticShapeScale_ == lastScale_)) {
        shape = makeShape(lastScale_);
        // Nothing has joined the world yet, so static_ stays null and a later changed() can try
        // again.
        if (!shape) return;
    }
    world_ = &world;
    if (keptStatic_)
        renew(*keptStatic_);
    else
        keptStatic_ = std::make_unique<btCollisionObject>();
    static_ = keptStatic_.get();
    if (shape) {
        staticShape_ = std::move(shape);
        staticShapeVersion_ = version_;
        staticShapeScale_ = lastScale_;
    }
    static_->setCollisionShape(staticShape_.get());
    static_->setWorldTransform(toBt(lastPos_ + lastRot_ * scale(center_, lastScale_), lastRot_));
    link_.object = &object();
    // Each time it joins, the collider gets a fresh id, so touches after re-enabling count as new
    // ones.
    link_.id = world.nextId();
    static_->setUserPointer(&link_);
    applyToStatic();
    world.dynamics().addCollisionObject(static_, kStaticGroup, kStaticMask);
    world.addStatic(*this);
}

// Does nothing when the collider is not in a world, so onDisable() and the destructor may both
// call it. The object and shape stay allocated for the next createStatic().
void Collider::releaseStatic() {
    if (!static_) return;
    world_->wakeTouching(*static_);
    world_->dynamics().removeCollisionObject(static_);
    world_->removeStatic(*this);
    static_ = nullptr;
    world_ = nullptr;
}

void Collider::applyToStatic() {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still detects contacts with such an object but does not push anything apart.
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    static_->setCollisionFlags(flags);
    static_->setFriction(friction_);
    static_->setRollingFriction(rollingFriction_);
    static_->setRestitution(bounciness_);
    link_.trigger = trigger_;
}

// Requires static_ to be set, as it uses the object and its world without a check.
void Collider::syncStatic() {
    const std::uint64_t stamp = transform().worldStamp();
    if (stamp == lastStamp_) return;
    lastStamp_ = stamp;
    Vec3 p = transform().position();
    Quat q = transform().rotation();
    Vec3 s = transform().lossyScale();
    // The stamp can change while the values end up equal, as after a move there and back; then
    // nothing is woken.
    if (p == lastPos_ && q == lastRot_ && s == lastScale_) return;
    bool rescaled = !(s == lastScale_);
    lastPos_ = p;
    lastRot_ = q;
    lastScale_ = s;
    if (rescaled) {
        // A scale that gives no volume keeps the old shape (makeShape logged why); the collider stays
        // in the world's list, which is being walked right now.
        if (std::unique_ptr<btCollisionShape> shape = makeShape(s)) {
            replaceStaticShape(std::move(shape));
            return;
        }
    }
    // Wakes what rests on the object before it moves away; a plain move keeps the object in the
    // world and its shape unchanged.
    world_->wakeTouching(*static_);
    static_->setWorldTransform(toBt(p + q * scale(center_, s), q));
}

} // namespace rr
