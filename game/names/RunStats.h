#pragma once
// Counters of a whole process run, for the summary line a headless run prints.

#include <string>

namespace rr {

struct RunStats {
    int stagesCleared = 0;
    int runsFailed = 0;
    int gemsCollected = 0;
    std::string state = "None";  ///< the game controller's run state once a game scene runs
};

} // namespace rr
