#pragma once
// The search for taps that clear one pattern's floor. A schedule is a list of jumps, each a first
// tap and maybe a second one in the air, at whole frames. Played without taps, the car crashes at
// some frame; every first tap on a grid of frames before that crash (while the car is on the
// ground), alone or with a second tap at each of a few delays, is a candidate for the next jump.
// Candidates that carry the car past the crash are searched on the same way, depth first, until one
// schedule clears the floor. A pattern has no proof when every branch has been tried.
//
// The thorough search plays every candidate of each jump on the way and counts how many get the car
// past the obstacle; the product of those shares along the proof estimates the share of schedules
// on the grid that clear the floor, the pattern's difficulty figure. The quick search only orders
// the candidates by the usual timing and stops at the first clear.

#include <vector>

namespace rr {

class FloorTrials;

struct SearchSettings {
    int takeoffStride = 2;                  ///< frames between the first taps tried
    std::vector<int> secondDelays;          ///< frames from a first tap to its second (0: no second tap)
    int lookBack = 50;                      ///< earliest first tap tried before the crash, frames
    int maxJumps = 12;                      ///< jumps in one schedule
    bool thorough = true;                   ///< play every candidate of a jump (false: stop at the first clear)
    int trialBudget = 6000;                 ///< trials for one pattern
    int frameLimit = 420;                   ///< frames one trial may last

    /// Every candidate, a fine grid: the tool's default.
    static SearchSettings full();
    /// The usual timings first, a coarser grid, the first clear wins: for the test run.
    static SearchSettings quick();
};

struct PatternProof {
    bool proved = false;
    std::vector<int> taps;    ///< a clearing schedule: tap frames counted from tap to play
    int trials = 0;           ///< floors played for this pattern
    double share = 0;         ///< thorough search: estimated share of the grid's schedules that clear
    bool budgetSpent = false; ///< the search stopped at its trial budget
};

/// Searches a clearing schedule for pattern `index` of group `group`.
PatternProof provePattern(FloorTrials& trials, int group, int index, const SearchSettings& settings);

} // namespace rr
