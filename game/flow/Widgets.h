#pragma once
// Reaching the widgets of the game screen by child index: a missing child or component gives null.

#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace rr {

inline SceneObject* childOf(SceneObject* o, int index) { return o ? o->child(index) : nullptr; }

/// The text on the object itself, else the first one below it.
inline ui::Text* textOf(SceneObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->getComponent<ui::Text>()) return t;
    return o->getComponentInChildren<ui::Text>(true);
}

inline ui::Slider* sliderOf(SceneObject* o) { return o ? o->getComponent<ui::Slider>() : nullptr; }

inline void switchActive(SceneObject* o, bool active) {
    if (o && o->activeSelf() != active) o->setActive(active);
}

} // namespace rr
