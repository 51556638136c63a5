#include "engine/ui/TapTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiWalk.h"

namespace rr::ui {
namespace {

// The widget that handles a touch on this object: the nearest active, enabled selectable on the
// object or above it.
Selectable* handlerFor(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool takesTouches(const SceneObject& o) {
    for (const auto& c : o.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->isActiveAndEnabled()) return true;
    }
    return false;
}

// The rectangle grown evenly about its centre to at least `minimum` on each side.
UiRect grown(const UiRect& r, float minimum) {
    const float dx = std::max(0.0f, (minimum - r.width()) * 0.5f), dy = std::max(0.0f, (minimum - r.height()) * 0.5f);
    return {r.x0 - dx, r.y0 - dy, r.x1 + dx, r.y1 + dy};
}

float distanceTo(const UiRect& r, Vec2 p) {
    const float dx = std::max({r.x0 - p.x, 0.0f, p.x - r.x1}), dy = std::max({r.y0 - p.y, 0.0f, p.y - r.y1});
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

TouchTarget touchTargetAt(std::span<Canvas* const> canvases, Vec2 screen, const Input& input) {
    const int w = input.screenWidth(), h = input.screenHeight();
    TouchTarget onDrawing;   // step 1 and 3: the topmost graphic holding the point
    TouchTarget nearest;     // step 2: drawn above onDrawing
    float nearestDistance = 0;
    for (Canvas* canvas : canvases) {
        const float scale = canvas->scaling(w, h).scale;
        if (scale <= 0) continue;
        const Vec2 p = canvas->screenToCanvas(screen, w, h);
        const float minimum = kMinimumTapPoints * input.pixelsPerPoint() / scale;  // canvas units
        walkCanvas(*canvas, [&](SceneObject& o, const UiFrame& frame) {
            if (!takesTouches(o)) return;
            const UiRect drawn = frame.canvasRect();
            Selectable* widget = handlerFor(&o);
            if (drawn.contains(p)) {
                onDrawing = {canvas, widget, p};
                nearest = {};
                return;
            }
            if (!widget || widget->backdrop || !widget->interactable()) return;
            if (drawn.width() <= 0 || drawn.height() <= 0 || !grown(drawn, minimum).contains(p)) return;
            const float d = distanceTo(drawn, p) * scale;  // screen pixels: comparable across canvases
            if (!nearest.canvas || d <= nearestDistance) {
                nearest = {canvas, widget, p};
                nearestDistance = d;
            }
        });
    }
    if (onDrawing.widget && !onDrawing.widget->backdrop) return onDrawing;
    return nearest.canvas ? nearest : onDrawing;
}

} // namespace rr::ui
