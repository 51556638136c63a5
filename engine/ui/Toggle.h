#pragma once
// An on/off switch. A click flips it; its checkmark object is shown while it is on. Toggles in
// one group behave like radio buttons.

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    /// Called with the new state whenever it changes.
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state, shows or hides the checkmark and tells listeners when it changed.
    /// In a group that allows no switch-off, turning the only active toggle off is refused.
    void setIsOn(bool on);
    /// The same without calling onValueChanged.
    void setIsOnWithoutNotify(bool on);

    /// The object shown while on (may be null).
    void setCheckmark(SceneObject* checkmark);
    SceneObject* checkmark() const;
    /// Joins a group (null leaves it). A toggle that is on turns the others of its group off.
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    void onWake() override;
    void onDestroy() override;

protected:
    void pointerClick() override;

private:
    friend class ToggleGroup;
    void apply(bool on, bool notify);
    bool isOn_ = false;
    ObjectHandle checkmark_{};
    ObjectHandle group_{};
};

class ToggleGroup : public Component {
public:
    /// Whether every toggle of the group may be off at once.
    bool allowSwitchOff = false;

    /// The first toggle of the group that is on, or null.
    Toggle* activeToggle() const;
    /// Turns every toggle of the group off, notifying (only when allowSwitchOff).
    void setAllTogglesOff();

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void turnOthersOff(Toggle& keep);
    Toggle* resolve(ObjectHandle h) const;
    std::vector<ObjectHandle> members_;
};

} // namespace rr::ui
