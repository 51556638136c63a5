#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace rr::ui {

bool Button::press() {
    if (!isActiveAndEnabled() || !interactable()) return false;
    onClick.invoke();
    return true;
}

bool pressButton(Engine& engine, std::string_view path) {
    SceneObject* o = engine.find(path);
    auto* button = o ? o->getComponent<Button>() : nullptr;
    return button && button->press();
}

} // namespace rr::ui
