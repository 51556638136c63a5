#pragma once
// The real game scene run headless in its single-floor testing mode: the floor holds one obstacle
// pattern, the car starts at the corner before it, and the run ends in EndSuccess at the floor's
// end corner or in EndFail on a crash. One scene is built once and every trial sets the run up again
// the way a restart does, so trials are cheap. Each trial also gets a fresh physics world with the
// scene's bodies put in in the same order, the same random draws, an unturned ball and the same
// rhythm of frames and physics steps, so the same taps give the same run whatever was played before.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/level/ObstaclePattern.h"
#include "game/vehicle/CarStates.h"

namespace rr {

class GameController;
class GameRuntime;
class SceneObject;

struct TrialResult {
    enum class End { Cleared, Crashed, TimedOut };
    End end = End::TimedOut;
    int frames = 0;                  ///< frames played, counted from the first frame after tap to play
    std::vector<JumpState> jumps;    ///< the car's jump state after each frame (index 0 = before the first)
    std::vector<Vec3> path;          ///< the car body's position after each frame, likewise
    bool cleared() const { return end == End::Cleared; }
};

class FloorTrials {
public:
    /// Builds the game scene with these pattern groups; check ready() and error().
    explicit FloorTrials(std::vector<ObstaclePatternGroup> groups);
    ~FloorTrials();
    FloorTrials(const FloorTrials&) = delete;
    FloorTrials& operator=(const FloorTrials&) = delete;

    bool ready() const { return game_ != nullptr; }
    const std::string& error() const { return error_; }

    /// Plays the floor of pattern `index` of group `group` with a tap at the start of each listed
    /// frame (1 is the first frame after tap to play; sorted), for at most frameLimit frames.
    TrialResult run(int group, int index, const std::vector<int>& tapFrames, int frameLimit = 420);

    /// Trials played so far.
    long long trials() const { return trials_; }

private:
    void renewPhysics();
    void restartRhythm();

    std::unique_ptr<GameRuntime> rt_;
    GameController* game_ = nullptr;
    std::string error_;
    long long trials_ = 0;
    std::vector<SceneObject*> roots_;
};

} // namespace rr
