#pragma once
// The search for taps that clear one pattern's floor. A schedule is a list of jumps, each a first
// tap and maybe a second one in the air, at whole frames. Played without taps, the car crashes at
// some frame; every first tap on a grid of frames before that crash (while the car is on the
// ground), alone or with a second tap at each of a few delays, is a candidate for the next jump.
// The proof search tries the candidates in the order of the usual timing and goes on, depth first,
// from every one that carries the car past the crash, until a schedule clears the floor. A pattern
// has no proof when every branch has been tried.
//
// The difficulty figure is the share of schedules on that grid that clear the floor, estimated by
// playing schedules picked at random: at each crash, one candidate chosen at random among all of
// them; a schedule fails as soon as its pick does not get the car past the crash.

#include <vector>

namespace rr {

class FloorTrials;

struct SearchSettings {
    int takeoffStride = 2;                  ///< frames between the first taps tried
    std::vector<int> secondDelays;          ///< frames from a first tap to its second (0: no second tap)
    int lookBack = 50;                      ///< earliest first tap tried before the crash, frames
    int maxJumps = 12;                      ///< jumps in one schedule
    int trialBudget = 6000;                 ///< trials for one pattern's proof
    int frameLimit = 420;                   ///< frames one trial may last
    int shareSamples = 0;                   ///< random schedules for the difficulty figure (0: none)

    /// A fine grid, and the difficulty figure: the tool's default.
    static SearchSettings full();
    /// A coarser grid and no figure: for the test run.
    static SearchSettings quick();
};

struct PatternProof {
    bool proved = false;
    std::vector<int> taps;    ///< a clearing schedule: tap frames counted from tap to play
    int trials = 0;           ///< floors played for this pattern
    double share = -1;        ///< share of random schedules on the grid that clear (-1: not measured)
    bool budgetSpent = false; ///< the proof search stopped at its trial budget
};

/// Searches a clearing schedule for pattern `index` of group `group`, and measures its share when
/// the settings ask for it.
PatternProof provePattern(FloorTrials& trials, int group, int index, const SearchSettings& settings);

} // namespace rr
