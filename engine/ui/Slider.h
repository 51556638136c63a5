#pragma once
// A horizontal bar between a minimum and a maximum. Its fill object is stretched from the left
// edge of its parent to the value; an optional handle object sits at the value. A finger on the
// slider drags the value when the slider is interactable.

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr::ui {

class RectTransform;

class Slider : public Selectable {
public:
    /// Called with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Sets the range (swapped when given backwards) and clamps the value into it.
    void setRange(float minValue, float maxValue);
    /// Values snap to whole numbers (default off).
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers), moves the fill and tells listeners when it changed.
    /// A value that is not a number is ignored.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    /// The object whose anchors follow the value (anchorMin.x = 0, anchorMax.x = the value).
    void setFillRect(RectTransform* fill);
    RectTransform* fillRect() const;
    /// The object placed at the value (both x anchors at it).
    void setHandleRect(RectTransform* handle);
    RectTransform* handleRect() const;

    void onWake() override;

protected:
    void pointerDown(Vec2 canvasPoint) override { dragTo(canvasPoint); }
    void pointerDrag(Vec2 canvasPoint) override { dragTo(canvasPoint); }

private:
    void apply(float v, bool notify);
    void updateVisuals();
    void dragTo(Vec2 canvasPoint);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    ObjectHandle fill_{}, handle_{};
};

} // namespace rr::ui
