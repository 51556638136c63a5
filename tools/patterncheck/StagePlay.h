#pragma once
// A person playing whole stages of the real game, headless, from tap to play: the game draws the
// stage's patterns and boxes for the try's seed, the car starts at rest at the start corner, and
// the player meets each obstacle group as the run brings it. For every group the car would hit,
// every tap frame before the crash is tried on the real game from the run's actual state (forked
// processes share the run so far), which gives the window the player's own earlier taps leave; the
// player aims at its centre and misses by a Gaussian number of frames. A group is the obstacles of
// a floor less than 1.5 units apart along the side; a tap is in its window when the car's centre
// passes the group's far edge plus the car's radius with the run still going. Where no single tap
// gets past, or only a narrow run of frames does, a tap pair (a double jump) is tried as well.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class GameRuntime;

/// One obstacle group the player met.
struct GroupMeeting {
    int floor = 0;           ///< 1 to 8
    int group = 0;           ///< the floor's difficulty group
    int pattern = 0;         ///< the floor's pattern within the group
    bool second = false;     ///< the tap sought is the second of a double jump (the car is in the air)
    int window = 0;          ///< frames of the widest run of good taps (0: none)
    bool pair = false;       ///< the window is of a tap pair's first tap
    int warning = 0;         ///< frames from the group's last obstacle being seen to the window's centre
    int buff = 0;            ///< the car's buff when it met the group: 0 none, 1 slow, 2 boost
    bool again = false;      ///< after the player's own miss: the group met once more, or the next one still in that jump
};

/// One try at a stage.
struct StageTry {
    bool cleared = false;
    bool timedOut = false;
    int failedFloor = 0;                    ///< the floor of the crash (0 when cleared)
    std::array<int, 8> groups{}, patterns{}; ///< the stage's draw
    std::vector<GroupMeeting> meetings;
    int frames = 0;                         ///< frames played from tap to play to the end
};

struct StagePlaySettings {
    int lookBack = 60;       ///< earliest tap tried before the crash, frames
    int narrowSingle = 4;    ///< single windows narrower than this also try a tap pair
    int frameLimit = 6000;   ///< frames a try may last
    double groupGap = 1.5;   ///< obstacles closer than this along the side are one group, units
    bool boxes = true;       ///< false: the boxes the stage draws are taken away before the run
};

class StagePlayer {
public:
    /// Builds the game scene once; check ready() and error().
    StagePlayer();
    ~StagePlayer();
    StagePlayer(const StagePlayer&) = delete;
    StagePlayer& operator=(const StagePlayer&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    /// Plays saved stage `savedStage` once, the layout drawn from `seed`, the player's timing spread
    /// `noise` frames (standard deviation; 0: taps at the windows' centres).
    StageTry play(int savedStage, std::uint64_t seed, double noise, const StagePlaySettings& settings = {});

private:
    std::unique_ptr<GameRuntime> rt_;
    bool ready_ = false;
    std::string error_;
};

/// Line form of a try, for worker processes.
std::string writeTry(int shownStage, double noise, const StageTry& t);
bool readTry(const std::string& line, int& shownStage, double& noise, StageTry& t);

} // namespace rr
