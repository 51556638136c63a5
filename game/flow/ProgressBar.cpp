/*
 * Adds the finished floors to the current side's fraction and scales the sum; floor 1 therefore
 * starts at zero.
 */
#include "game/flow/ProgressBar.h"

#include "engine/base/Rounding.h"

namespace rr {

StageProgress stageProgress(float p, int floor, float share) {
    StageProgress out;
    out.exact = (p + static_cast<float>(floor - 1)) * share;
    out.shown = static_cast<float>(roundTo(static_cast<double>(out.exact), 4));
    return out;
}

} // namespace rr
