#pragma once
// An object of the scene graph: a name, a tag, an active flag, a transform and components.
// Made by Engine::create or from a named template; destroyed by Engine::destroy at the end of the frame.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rr {

class Engine;

/// Refers to a scene object and notices when it has been destroyed (the slot's generation moved on).
struct ObjectHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

/// Refers to one component of a scene object and notices when that object has been destroyed.
/// Components are never taken off a live object, so the object's generation speaks for them.
template <class T>
struct ComponentHandle {
    ObjectHandle object{};
    T* component = nullptr;  ///< valid only while `object` resolves (Engine::resolve)
    bool operator==(const ComponentHandle&) const = default;
};

class SceneObject {
public:
    SceneObject(Engine& engine, std::string_view name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_.assign(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_.assign(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at this index, or null when there is none.
    SceneObject* child(int index) const;
    /// The first direct child of this name, or null.
    SceneObject* childNamed(std::string_view name) const;
    /// Follows "A/B/C" from this object down through child names.
    SceneObject* findPath(std::string_view path) const;
    void setParent(SceneObject* parent, bool keepWorld = true);
    int siblingIndex() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Searches this object, then its children depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return *engine_; }
    ObjectHandle handle() const { return handle_; }
    /// True once destruction was requested; the object goes away at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    bool keptOnLoad() const { return keepOnLoad_; }

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void detachFromParent();
    void refreshActive();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectHandle handle_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool refreshQueued_ = false;  ///< in the engine's list of objects to refresh when its batch ends
    bool keepOnLoad_ = false;
};

/// The object's handle; the empty handle (which resolves to nothing) for null.
inline ObjectHandle handleOf(const SceneObject* object) { return object ? object->handle() : ObjectHandle{}; }

/// The component's handle; the empty handle for null.
template <class T>
    requires std::derived_from<T, Component>
ComponentHandle<T> handleOf(T* component) {
    return component ? ComponentHandle<T>{component->object().handle(), component} : ComponentHandle<T>{};
}

} // namespace rr
