/*
 * Keeps a toggle's state, its checkmark and its group in step. Both setters and clicks end in
 * Toggle::apply, which may refuse a switch-off, stores the state, shows or hides the mark and has
 * the group turn the others off before its own listeners run. Toggles and groups refer to each
 * other by object handles, looked up at each use and skipped when they resolve to null.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rr::ui {

void Toggle::setIsOn(bool on) { apply(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    ToggleGroup* g = group();
    // Switching off is refused unless another member is on: with A on and B off, turning A off
    // returns here with nothing changed.
    if (!on && isOn_ && g && !g->allowSwitchOff) {
        // The last toggle that is on stays on.
        Toggle* other = nullptr;
        for (ObjectHandle h : g->members_)
            if (Toggle* t = g->resolve(h); t && t != this && t->isOn_) other = t;
        if (!other) return;
    }
    const bool changed = isOn_ != on;
    // Stored before the group acts, so listeners called from turnOthersOff already see this toggle
    // as on.
    isOn_ = on;
    if (SceneObject* mark = checkmark()) mark->setActive(on);
    if (on && g) g->turnOthersOff(*this);
    if (changed && notify) onValueChanged.invoke(on);
}

void Toggle::setCheckmark(SceneObject* mark) {
    checkmark_ = mark ? mark->handle() : ObjectHandle{};
    if (mark) mark->setActive(isOn_);
}

SceneObject* Toggle::checkmark() const { return engine().resolve(checkmark_); }

void Toggle::setGroup(ToggleGroup* g) {
    // Must come before group_ is overwritten, since group() finds the old group through it.
    if (ToggleGroup* old = group()) old->remove(*this);
    group_ = g ? g->object().handle() : ObjectHandle{};
    if (g) {
        g->add(*this);
        if (isOn_) g->turnOthersOff(*this);
    }
}

ToggleGroup* Toggle::group() const {
    SceneObject* o = engine().resolve(group_);
    return o ? o->getComponent<ToggleGroup>() : nullptr;
}

void Toggle::onWake() {
    Selectable::onWake();
    if (SceneObject* mark = checkmark()) mark->setActive(isOn_);
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group()) g->remove(*this);
}

void Toggle::pointerClick() {
    if (!isActiveAndEnabled() || !interactable()) return;
    setIsOn(!isOn_);
}

Toggle* ToggleGroup::resolve(ObjectHandle h) const {
    SceneObject* o = engine().resolve(h);
    return o ? o->getComponent<Toggle>() : nullptr;
}

void ToggleGroup::add(Toggle& t) {
    const ObjectHandle h = t.object().handle();
    // Joining twice keeps one entry and the earlier position.
    if (std::find(members_.begin(), members_.end(), h) == members_.end()) members_.push_back(h);
}

void ToggleGroup::remove(Toggle& t) { std::erase(members_, t.object().handle()); }

void ToggleGroup::turnOthersOff(Toggle& keep) {
    // By index: a listener may join or leave the group.
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Toggle* t = resolve(members_[i]);
        if (t && t != &keep && t->isOn_) {
            // Set directly instead of through apply, so the rule that one toggle stays on is not
            // consulted. State and checkmark are both updated before the listener runs.
            t->isOn_ = false;
            if (SceneObject* mark = t->checkmark()) mark->setActive(false);
            t->onValueChanged.invoke(false);
        }
    }
}

Toggle* ToggleGroup::activeToggle() const {
    // Goes in joining order, which decides the answer if a listener asks while two toggles are
    // briefly on.
    for (ObjectHandle h : members_)
        if (Toggle* t = resolve(h); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
    // Without this permission apply would refuse the last toggle, so the group is left untouched
    // instead.
    if (!allowSwitchOff) return;
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (Toggle* t = resolve(members_[i])) t->setIsOn(false);
}

} // namespace rr::ui
