#pragma once
// A person playing one pattern's floor. Each tap has a window: the frames in which a tap, after the
// taps already made, still gets the car past the obstacle it would hit next (for a stack that needs
// a double jump, the first tap's window is taken with the second tap at a planned delay; the second
// tap then has its own window). The planned player taps at the centre of each window; the noisy
// player aims at the centre of the window that its own earlier taps leave it and misses by a
// Gaussian number of frames. An obstacle's warning is the frames from its standing out of the wall
// with its centre on screen to the centre of the window of the tap that clears it.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "tools/patterncheck/FloorTrial.h"

namespace rr {

class Random;

/// A warning that was not measured: no tap is for the obstacle, or it was never seen.
inline constexpr int kNoWarning = -9999;

/// Timing noise of the noisy player: standard deviations in frames.
inline constexpr std::array<double, 3> kNoiseLevels = {2, 4, 6};

struct HumanSettings {
    int lookBack = 50;          ///< earliest tap tried before the crash, frames
    int samples = 200;          ///< noisy tries per noise level (0: no clear rates)
    int maxTaps = 16;           ///< taps in one try
    int frameLimit = 420;       ///< frames one trial may last
    std::uint64_t seed = 0x7a9;  ///< seed of the noise draws; with the pattern's place each pattern draws its own
};

/// One tap of the planned run.
struct TapWindow {
    int first = 0, last = 0;  ///< the widest run of clearing frames
    int centre = 0;           ///< where the planned player taps
    int secondDelay = 0;      ///< > 0: a double jump, its second tap planned this many frames later
    int against = -1;         ///< the obstacle the car would hit without this tap
    int width() const { return last - first + 1; }
};

struct HumanFigures {
    bool planned = false;                 ///< taps at the windows' centres clear the floor
    std::vector<TapWindow> taps;          ///< the planned run's taps
    int narrowest = 0;                    ///< frames of the narrowest window (0: not planned)
    std::vector<int> warnings;            ///< per obstacle, frames (negative: seen after the tap); kNoWarning when no tap is for it
    int leastWarning = kNoWarning;        ///< the smallest warning (kNoWarning: none)
    std::array<double, 3> clearRate{};    ///< at each noise level of kNoiseLevels (-1: not measured)
    long long trials = 0;                 ///< floors played
};

/// A draw from the standard normal distribution (Box-Muller).
double gaussian(Random& random);

/// Measures the windows and warnings of pattern `index` of group `group` with the car meeting `box`
/// first, and (when settings.samples > 0) the noisy clear rates.
HumanFigures measureHuman(FloorTrials& trials, int group, int index, TrialBox box, const HumanSettings& settings);

} // namespace rr
