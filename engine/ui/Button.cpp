#include "engine/ui/Button.h"

namespace rr::ui {

bool Button::press() {
    if (!isActiveAndEnabled() || !interactable()) return false;
    onClick.invoke();
    return true;
}

} // namespace rr::ui
