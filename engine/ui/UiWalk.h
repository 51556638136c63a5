#pragma once
// Visits a canvas's active objects in drawing order: parents before children, children by their
// layer (RectTransform::layer, lowest first) and in sibling order within a layer, each with its
// frame. Touches use the same order (the last visited graphic is on top).

#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rr::ui {

inline int uiLayerOf(const SceneObject& o) {
    const RectTransform* rt = o.getComponent<RectTransform>();
    return rt ? rt->layer : 0;
}

template <class Visit>
void walkUi(SceneObject& object, const UiFrame& frame, Visit& visit) {
    visit(object, frame);
    const int n = object.childCount();
    int layer = INT_MAX;
    for (int i = 0; i < n; ++i) {
        const SceneObject* child = object.child(i);
        if (child && child->activeInHierarchy() && uiLayerOf(*child) < layer) layer = uiLayerOf(*child);
    }
    while (layer != INT_MAX) {
        int next = INT_MAX;
        for (int i = 0; i < n; ++i) {
            SceneObject* child = object.child(i);
            if (!child || !child->activeInHierarchy()) continue;
            const int l = uiLayerOf(*child);
            if (l == layer) {
                const RectTransform* rt = child->getComponent<RectTransform>();
                walkUi(*child, rt ? rt->frameIn(frame) : frame, visit);
            } else if (l > layer && l < next) {
                next = l;
            }
        }
        layer = next;
    }
}

template <class Visit>
void walkCanvas(Canvas& canvas, Visit&& visit) {
    walkUi(canvas.object(), canvas.rootFrame(), visit);
}

} // namespace rr::ui
