/*
 * Finds the object under a point by walking in drawing order and letting each later match replace
 * the earlier one, then climbs the parents to a widget.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiWalk.h"

namespace rr::ui {

SceneObject* raycast(Canvas& canvas, Vec2 p) {
    SceneObject* hit = nullptr;
    walkCanvas(canvas, [&](SceneObject& o, const UiFrame& frame) {
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && g->raycastTarget && g->isActiveAndEnabled() && frame.canvasRect().contains(p)) {
                hit = &o;
                return;
            }
        }
    });
    return hit;
}

Selectable* handlerFor(SceneObject* hit) {
    // Disabled widgets are passed over, but one that is merely not interactable is returned and
    // stops the climb.
    for (SceneObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

} // namespace rr::ui
