#pragma once
// Which stages are bonus stages: every fifth, counted from stage 1.

namespace rr {

/// Whether stage `stage` (the shown number, 1 on) carries gems instead of obstacles.
inline constexpr bool isBonusStage(int stage) { return stage > 0 && stage % 5 == 0; }

} // namespace rr
