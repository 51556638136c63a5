#pragma once
// The stage progress bar: the floor the car is on plus the share of its side covered.

namespace rr {

struct StageProgress {
    float exact = 0;  ///< (p + floor - 1) * share, in single precision
    float shown = 0;  ///< exact rounded to 4 decimals in double precision, ties to even
};

/// p: fraction of the side covered (0 to 1); floor: 1 to 8; share: the bar per floor (1/8).
/// Floor 3 with p = 0.75 gives 0.34375, shown as 0.3438.
StageProgress stageProgress(float p, int floor, float share);

} // namespace rr
