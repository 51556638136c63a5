/*
 * Sends finger clicks and scripted presses through the same press(), so both meet one check of
 * active, enabled and interactable before onClick runs.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace rr::ui {

bool Button::press() {
    if (!isActiveAndEnabled() || !interactable()) return false;
    onClick.invoke();
    return true;
}

bool pressButton(SceneObject* object) {
    auto* button = object ? object->getComponent<Button>() : nullptr;
    return button && button->press();
}

bool pressButton(Engine& engine, std::string_view path) { return pressButton(engine.find(path)); }

} // namespace rr::ui
