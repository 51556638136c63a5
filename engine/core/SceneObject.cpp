/*
 * Keeps an object's place in the scene tree, its effective active state and its components, and
 * tells the engine when the active state changes or a component is added. Children are plain
 * pointers, while components are owned. setParent goes through Transform, which rejects cycles,
 * relinks the objects and then calls refreshActive here.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rr {

SceneObject::SceneObject(Engine& engine, std::string_view name) : engine_(&engine), name_(name), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

SceneObject* SceneObject::childNamed(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so A//B and /A/B lead to the same object as A/B, and an empty
        // path gives this object.
        at = part.empty() ? at : at->childNamed(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void SceneObject::refreshActive() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the walk, since the children depend on this flag and not on
    // anything higher up.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->refreshComponents(*this);
    // A script may have re-parented children while reacting; walk by index over what is there now.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive();
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // The engine is told last, when the component already has its owner and is on the list.
    engine_->componentAdded(ref);
}

void SceneObject::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    transform_.setParent(parent ? &parent->transform_ : nullptr, keepWorld);
}

} // namespace rr
