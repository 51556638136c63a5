#pragma once
// The stage progress bar: the floor the car is on plus the share of its side covered.

#include <cstddef>

#include "engine/core/SceneObject.h"

namespace rr {

class Engine;

namespace ui {
class Slider;
} // namespace ui

struct StageProgress {
    float exact = 0;  ///< (p + floor - 1) * share, in single precision
    float shown = 0;  ///< exact rounded to 4 decimals in double precision, ties to even
};

/// p: fraction of the side covered (0 to 1); floor: 1 to 8; share: the bar per floor (1/8).
/// Floor 3 with p = 0.75 gives 0.34375, shown as 0.3438.
StageProgress stageProgress(float p, int floor, float share);

/// The bar at the top of the screen while a run is played, and the progress it stands for.
class ProgressBar {
public:
    ComponentHandle<ui::Slider> bar{};  ///< set by the scene

    /// Level setup: each floor of a stage of `floors` floors is 1 / floors of the bar.
    void setFloorCount(std::size_t floors) { floorShare_ = 1.0f / static_cast<float>(floors); }
    float floorShare() const { return floorShare_; }
    /// The car is on `floor` (1 to 8) with `sideCovered` (0 to 1) of its side behind it.
    void show(Engine& engine, float sideCovered, int floor);
    /// The stage's progress, 0 to 1.
    float exact() const { return progress_.exact; }
    /// The progress as the bar shows it (4 decimals).
    float shown() const { return progress_.shown; }
    /// Shows or hides the bar.
    void setShown(Engine& engine, bool shown) const;
    /// The value the bar stands at; 0 without a bar.
    float barValue(const Engine& engine) const;

private:
    float floorShare_ = 0;
    StageProgress progress_;
};

} // namespace rr
