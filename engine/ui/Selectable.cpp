/*
 * Keeps the interactable and pressed flags and, when either changes, hands the matching colour to
 * the object's Graphic as its tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace rr::ui {

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    refreshTint();
}

void Selectable::onDisable() {
    pressed_ = false;
    refreshTint();
}

void Selectable::setPressed(bool on) {
    if (pressed_ == on) return;
    pressed_ = on;
    refreshTint();
}

void Selectable::refreshTint() {
    Graphic* g = object().getComponent<Graphic>();
    if (!g) return;
    // Disabled takes precedence over pressed.
    g->setTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

} // namespace rr::ui
