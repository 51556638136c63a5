/*
 * Turns the car's floor and side progress into one fraction of the stage, keeps it, and passes the
 * rounded form to the slider.
 */
#include "game/flow/ProgressBar.h"

#include "engine/base/Rounding.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"

namespace rr {

StageProgress stageProgress(float p, int floor, float share) {
    StageProgress out;
    // Floors already finished count in full: floor 5 at p = 0.5 is 4.5 floors, and times 1/8 that
    // gives 0.5625.
    out.exact = (p + static_cast<float>(floor - 1)) * share;
    out.shown = static_cast<float>(roundTo(static_cast<double>(out.exact), 4));
    return out;
}

void ProgressBar::show(Engine& engine, float sideCovered, int floor) {
    // Stored even when no slider resolves, so exact() and shown() stay current.
    progress_ = stageProgress(sideCovered, floor, floorShare_);
    if (ui::Slider* slider = engine.resolve(bar)) slider->setValue(progress_.shown);
}

void ProgressBar::setShown(Engine& engine, bool shown) const {
    if (ui::Slider* slider = engine.resolve(bar)) slider->object().setActive(shown);
}

float ProgressBar::barValue(const Engine& engine) const {
    const ui::Slider* slider = engine.resolve(bar);
    return slider ? slider->value() : 0.0f;
}

} // namespace rr
