#pragma once
// Visits a canvas's active objects in drawing order: parents before children, children in
// sibling order, each with its frame.

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rr::ui {

template <class Visit>
void walkUi(SceneObject& object, const UiFrame& frame, Visit& visit) {
    visit(object, frame);
    for (int i = 0, n = object.childCount(); i < n; ++i) {
        SceneObject* child = object.child(i);
        if (!child || !child->activeInHierarchy()) continue;
        const RectTransform* rt = child->getComponent<RectTransform>();
        walkUi(*child, rt ? rt->frameIn(frame) : frame, visit);
    }
}

template <class Visit>
void walkCanvas(Canvas& canvas, Visit&& visit) {
    walkUi(canvas.object(), canvas.rootFrame(), visit);
}

} // namespace rr::ui
