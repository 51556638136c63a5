#pragma once
// A component lives on one scene object. Engine parts (bodies, renderers, widgets) derive from Component;
// game scripts derive from Behaviour, which the frame loop calls every frame.

namespace rr {

class Engine;
class SceneObject;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls onEnable / onDisable when the effective state changes.
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Called once, when the object is first active in the hierarchy (for templates: once the whole template is built).
    virtual void onWake() {}
    /// Called whenever the component becomes active and enabled, and when it stops being so.
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Called when the object is destroyed (after onDisable).
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool effectiveOn_ = false;  ///< last state reported through onEnable/onDisable
};

} // namespace rr
