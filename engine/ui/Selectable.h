#pragma once
// Base of the widgets a finger operates (buttons, toggles, sliders, input fields): whether they
// respond, whether a finger holds them, and the tint that shows it on the graphic of the object.

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace rr::ui {

class Selectable : public Component {
public:
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// A backdrop (a whole-screen "tap anywhere" widget) takes only the touches that no other
    /// widget drawn above it takes, tap areas included (see TapTargets.h).
    bool backdrop = false;

    bool interactable() const { return interactable_; }
    /// A widget that is not interactable still blocks touches but ignores them, and shows disabledColor.
    void setInteractable(bool on);
    /// A finger that began on this widget is still down.
    bool isPressed() const { return pressed_; }

    void onWake() override { refreshTint(); }
    void onEnable() override { refreshTint(); }
    void onDisable() override;

protected:
    /// A finger went down on the widget (canvas units of its canvas).
    virtual void pointerDown(Vec2 /*canvasPoint*/) {}
    /// The finger that went down on the widget moved (or stayed) at this point.
    virtual void pointerDrag(Vec2 /*canvasPoint*/) {}
    /// The finger lifted over the widget it went down on.
    virtual void pointerClick() {}
    /// Puts the state colour on the first graphic of this object.
    void refreshTint();

private:
    friend class TouchRouter;
    void setPressed(bool on);
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace rr::ui
