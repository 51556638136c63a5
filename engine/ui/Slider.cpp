/*
 * Every change of value, range or rounding goes through apply, which limits the value, moves the
 * fill and handle, and then notifies. A drag is turned into a fraction of the track and takes the
 * same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace rr::ui {
namespace {

RectTransform* rectOf(const Engine& e, ObjectHandle h) {
    SceneObject* o = e.resolve(h);
    return o ? o->getComponent<RectTransform>() : nullptr;
}

} // namespace

void Slider::setRange(float lo, float hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    if (lo > hi) std::swap(lo, hi);
    min_ = lo;
    max_ = hi;
    // Refits the current value to the new range, so listeners hear of it if it had to move.
    apply(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    apply(value_, true);
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

// An empty range reads as 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::setNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    apply(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), true);
}

void Slider::apply(float v, bool notify) {
    // NaN would pass through clamp; infinities are fine and end at a limit.
    if (std::isnan(v)) return;
    v = std::clamp(v, min_, max_);
    // Rounding can leave the range, so it is clamped to the whole numbers inside: in 0.4 to 3.6,
    // 3.6 rounds to 4 and comes back to 3.
    if (whole_) v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::setFillRect(RectTransform* fill) {
    fill_ = fill ? fill->object().handle() : ObjectHandle{};
    updateVisuals();
}
RectTransform* Slider::fillRect() const { return rectOf(engine(), fill_); }

void Slider::setHandleRect(RectTransform* handle) {
    handle_ = handle ? handle->object().handle() : ObjectHandle{};
    updateVisuals();
}
RectTransform* Slider::handleRect() const { return rectOf(engine(), handle_); }

void Slider::onWake() {
    Selectable::onWake();
    updateVisuals();
}

void Slider::dragTo(Vec2 p) {
    // The fill's parent is the track the value runs along; without a fill, the slider itself.
    UiRect track;
    if (RectTransform* fill = fillRect(); fill && fill->object().parent())
        track = frameOf(*fill->object().parent()).canvasRect();
    else
        track = frameOf(object()).canvasRect();
    if (track.width() <= 0) return;
    // On a track starting at 100 and 400 wide, a touch at 300 gives 0.5; touches past the ends
    // stick to 0 or 1.
    setNormalizedValue((p.x - track.x0) / track.width());
}

} // namespace rr::ui
