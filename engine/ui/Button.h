#pragma once
// A button: a finger that goes down on it and lifts over it clicks it once, when it lifts.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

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

} // namespace rr::ui
