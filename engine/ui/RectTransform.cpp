/*
 * Turns anchors, pivot and size into rectangles and frames. frameOf climbs to the root and then
 * applies frameIn at each level on the way back down, and rect and canvasPosition read its result.
 * Nothing is cached, so a field change shows at the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace rr::ui {

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    // With the pivot on the anchor, {1, 0} and position {-20, 20} put the top right corner 20
    // units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

UiRect RectTransform::layoutIn(const UiRect& parent) const {
    const Vec2 ps = parent.size();
    const float ax0 = parent.x0 + anchorMin.x * ps.x, ay0 = parent.y0 + anchorMin.y * ps.y;
    const float ax1 = parent.x0 + anchorMax.x * ps.x, ay1 = parent.y0 + anchorMax.y * ps.y;
    // Across a parent 1000 wide, anchors 0 and 1, sizeDelta -100 and a centred pivot give size
    // 900, pivot point 500 and edges 50 to 950.
    const Vec2 size{ax1 - ax0 + sizeDelta.x, ay1 - ay0 + sizeDelta.y};
    const Vec2 pivotPoint{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x,
                          ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
    const float x0 = pivotPoint.x - pivot.x * size.x, y0 = pivotPoint.y - pivot.y * size.y;
    return {x0, y0, x0 + size.x, y0 + size.y};
}

UiFrame RectTransform::frameIn(const UiFrame& parent) const {
    UiFrame f;
    f.local = layoutIn(parent.local);
    // The pivot must stay put under scaling: at p.x = 100 with scale 2 and no offset, the origin
    // is -100 in the parent, and 100 maps back to 100.
    const Vec2 p{f.local.x0 + pivot.x * f.local.width(), f.local.y0 + pivot.y * f.local.height()};
    // parent point = p + offset + scale * (local - p)
    f.origin = parent.toCanvas({p.x + offset.x - scale.x * p.x, p.y + offset.y - scale.y * p.y});
    f.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    f.alpha = parent.alpha * alpha;
    return f;
}

UiRect RectTransform::rect() const { return frameOf(object()).canvasRect(); }

Vec2 RectTransform::canvasPosition() const {
    const UiFrame f = frameOf(object());
    return f.toCanvas({f.local.x0 + pivot.x * f.local.width(), f.local.y0 + pivot.y * f.local.height()});
}

void RectTransform::setCanvasPosition(Vec2 canvasPoint) {
    const SceneObject* parent = object().parent();
    const UiFrame pf = parent ? frameOf(*parent) : UiFrame{};
    const UiRect r = layoutIn(pf.local);
    // Includes offset, so the pivot lands on the point even in mid-animation; scale is absent
    // because it acts about the pivot.
    const Vec2 current{r.x0 + pivot.x * r.width() + offset.x, r.y0 + pivot.y * r.height() + offset.y};
    const Vec2 wanted = pf.toLocal(canvasPoint);
    anchoredPosition = anchoredPosition + (wanted - current);
}

UiFrame frameOf(const SceneObject& object) {
    // Just a root's Canvas counts here, and it wins over a RectTransform on the same object.
    if (!object.parent()) {
        if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rootFrame();
    }
    const UiFrame parentFrame = object.parent() ? frameOf(*object.parent()) : UiFrame{};
    const RectTransform* rt = object.getComponent<RectTransform>();
    return rt ? rt->frameIn(parentFrame) : parentFrame;
}

} // namespace rr::ui
