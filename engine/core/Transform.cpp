/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. World setters convert back into the parent's space before
 * storing. Changes end in touch, which takes the next number of a counter held by the engine;
 * worldStamp returns the newest number along the chain, so a caller can tell whether a world value
 * it kept is still current.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace rr {

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::touch() { stamp_ = ++owner_->engine().transformStamp_; }

std::uint64_t Transform::worldStamp() const {
    // Stamps only grow, so the newest along the chain tells whether any part of it changed.
    std::uint64_t stamp = stamp_;
    for (const SceneObject* p = owner_->parent_; p; p = p->parent_)
        if (p->transform_.stamp_ > stamp) stamp = p->transform_.stamp_;
    return stamp;
}

Transform* Transform::child(int index) const {
    SceneObject* c = owner_->child(index);
    return c ? &c->transform_ : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

void Transform::setParent(Transform* newParent, bool keepWorld) {
    SceneObject* np = newParent ? &newParent->object() : nullptr;
    if (np == owner_->parent_) return;
    // Refuse to hang an object under itself or its own descendants.
    for (SceneObject* a = np; a; a = a->parent_)
        if (a == owner_) return;

    // World values depend on the old parent chain, so they are read before detachFromParent cuts
    // it.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    owner_->detachFromParent();
    if (np) {
        owner_->parent_ = np;
        np->children_.push_back(owner_);
    }
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = np ? np->transform_.lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // A world scale of 6 under a parent scale of 2 gives a local 3. A parent scale of 0 can't
        // be divided out, so the world value is stored as it is.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    touch();
    owner_->refreshActive();
}

Mat4 Transform::localMatrix() const { return trs(localPosition_, localRotation_, localScale_); }

Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    // Each parent goes on the left, so a point passes through the local matrix first and the
    // root's last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocal() const { return affineInverse(localToWorld()); }

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? rr::transformPoint(p->localToWorld(), localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? rr::transformPoint(p->worldToLocal(), world) : world;
    touch();
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // Solves parent * local = world for the local rotation.
    localRotation_ = p ? normalized(inverse(p->rotation()) * world) : world;
    touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vec3 Transform::transformPoint(Vec3 local) const { return rr::transformPoint(localToWorld(), local); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return rr::transformPoint(worldToLocal(), world); }
Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(Vec3 world) const { return inverse(rotation()) * world; }

void Transform::translate(Vec3 delta, Space space) {
    // Only the rotation is applied, so a Self move of 2 covers 2 world units whatever the scale.
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotateBy(Quat r, Space space) {
    // A factor on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(normalized(localRotation_ * r));
    else
        setRotation(normalized(r * rotation()));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = fromAxisAngle(axis, degrees);
    Vec3 offset = position() - point;
    setPosition(point + r * offset);
    setRotation(normalized(r * rotation()));
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 f = target - position();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it was.
    if (length(f) < 1e-6f) return;
    setRotation(lookRotation(normalized(f), worldUp));
}

} // namespace rr
