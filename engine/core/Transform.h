#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Coordinates: y up, left-handed; Euler angles in degrees applied about z, then x, then y.

#include <cstdint>

#include "engine/base/Math.h"

namespace rr {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    /// The parent's transform, or null at the root.
    Transform* parent() const;
    Transform* child(int index) const;
    int childCount() const;
    /// Re-parents; keepWorld keeps the world position, rotation and (as far as possible) scale.
    void setParent(Transform* parent, bool keepWorld = true);

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    /// World scale, ignoring skew from rotated parents.
    Vec3 lossyScale() const;
    /// Grows whenever this transform or one above it is set or re-parented: while it stays the
    /// same, so do the world position, rotation and scale. Only comparable within one engine.
    std::uint64_t worldStamp() const;

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformDirection(Vec3 world) const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    void translate(Vec3 delta, Space space = Space::Self);
    /// Rotates by Euler angles (degrees), about the object's own axes or the world's.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self) { rotateBy(fromEuler(eulerDegrees), space); }
    /// Rotates by a turn, about the object's own axes or the world's.
    void rotateBy(Quat turn, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Turns the forward axis towards the target.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3{0, 1, 0});

private:
    /// Marks a change of the local values or the parent with the engine's next stamp.
    void touch();

    SceneObject* owner_;
    std::uint64_t stamp_ = 0;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace rr
