#pragma once
// A button: a finger that goes down on it and lifts over it clicks it once, when it lifts.

#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr {
class Engine;
}

namespace rr::ui {

class Button : public Selectable {
public:
    /// Called on every click, in the order the listeners were added.
    UiEvent<> onClick;

    /// Clicks the button as a finger would (scripted input, keyboard shortcuts). Does nothing and
    /// returns false when the button is inactive, disabled or not interactable.
    bool press();

protected:
    void pointerClick() override { press(); }
};

/// Presses the object's button as a finger would; false without an object or a button, or when
/// the button does not take the press.
bool pressButton(SceneObject* object);
/// Presses the button of the active object at this path ("Canvas/TapToPlay") as a finger would;
/// false when there is none or it does not take the press.
bool pressButton(Engine& engine, std::string_view path);

} // namespace rr::ui
