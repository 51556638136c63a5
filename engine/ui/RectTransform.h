#pragma once
// Layout of a user-interface object inside its parent's rectangle, in canvas units with the
// origin at the top left and y down. Anchors are fractions of the parent's rectangle (0,0 top
// left, 1,1 bottom right); the pivot is a fraction of this rectangle.
//
//   size        = (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot point = parent point at lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// scale, offset and alpha are what animations move: scale and offset act about the pivot and
// carry down to children; alpha multiplies into every graphic below.

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace rr::ui {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  ///< canvas units, y down
    Vec2 sizeDelta{100, 100};     ///< canvas units
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};            ///< extra displacement in the parent's units (animations)
    float alpha = 1;              ///< group alpha, 0..1 (animations)
    /// Siblings draw and take touches by layer, lowest first (then in sibling order): a dialog
    /// on a higher layer covers every sibling below it whatever its index. Default 0.
    int layer = 0;

    /// Fills the parent: anchors 0..1, no size delta, no position.
    void stretch();
    /// Fixed size at a point of the parent: both anchors and the pivot at anchor (e.g. {0.5, 0.5}
    /// for the centre), the pivot placed at position (canvas units from that anchor).
    void place(Vec2 anchor, Vec2 position, Vec2 size);

    /// This object's rectangle in its parent's layout space, given the parent's rectangle.
    UiRect layoutIn(const UiRect& parent) const;
    /// The frame of this object from its parent's frame.
    UiFrame frameIn(const UiFrame& parent) const;

    /// The rectangle in canvas units, through the whole parent chain (scales included).
    UiRect rect() const;
    /// The pivot point in canvas units.
    Vec2 canvasPosition() const;
    /// Moves anchoredPosition so the pivot lands on a canvas point.
    void setCanvasPosition(Vec2 canvasPoint);
};

/// The frame of any object below a canvas: the canvas root gives its reference rectangle, an
/// object without a RectTransform fills its parent. An object outside any canvas gets the frame
/// of a 0 x 0 canvas.
UiFrame frameOf(const SceneObject& object);

} // namespace rr::ui
