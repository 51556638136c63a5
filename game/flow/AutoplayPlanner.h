#pragma once
// The built-in player's choice of taps: a depth-first search over jump times on the physics-step
// grid. It plays the taps chosen so far forward in the model; where the car would crash it tries
// every takeoff before the crash, each alone or followed by a second tap in the air, keeps those
// that get further, and goes on from the best first. The answer is the plan that passes every
// obstacle with enough room and jumps latest, or, when none passes, the one that lasts longest.

#include <vector>

#include "game/flow/AutoplayModel.h"

namespace rr::autoplay {

struct PlannerSettings {
    int horizon = 250;         ///< physics steps looked ahead
    int lookBack = 60;         ///< earliest takeoff tried before a crash, steps
    int minSecondDelay = 3;    ///< earliest second tap after a takeoff, steps
    int maxSecondDelay = 36;   ///< latest second tap after a takeoff, steps
    int secondStride = 2;      ///< grid of second-tap delays, steps
    int depth = 5;             ///< jumps a search may add after the first
    int budget = 4000;         ///< simulations per search
    float wantRoom = 0.15f;    ///< clearance a plan should keep from every obstacle, units
    float enoughRoom = 0.5f;   ///< clearance past which a later jump is preferred to more room, units
};

struct Choice {
    Plan plan;
    bool safe = false;         ///< it reaches the corner or the horizon without a crash
    float margin = 0;          ///< least clearance on the way (when safe), units
    int survives = 0;          ///< steps it lasts
    bool roomy = false;        ///< it keeps wantRoom from every obstacle
    int sims = 0;              ///< simulations used
};

class Planner {
public:
    explicit Planner(PlannerSettings settings = {});

    /// Best plan from the snapshot. The taps of `fixed` are already on their way and stay; new taps
    /// go at step `firstFree` or later.
    Choice choose(const Snapshot& s, const Feels& feels, const Plan& fixed, int firstFree);

    /// The outcome of one plan, as the search judges it: a plan with room to spare keeps clear of the boxes too.
    Outcome judge(const Snapshot& s, const Feels& feels, const Plan& plan, float crashBelow) const;

    const PlannerSettings& settings() const { return settings_; }

private:
    struct Candidate {
        Plan plan;
        float margin;
        int survives;
        bool safe;
    };
    static constexpr int kNoTap = 1 << 20;

    void search(const Plan& prefix, const Outcome& out, int depth, bool allowSecond);
    void consider(const Plan& plan, const Outcome& out);
    bool better(const Choice& a, const Choice& b) const;
    int firstNewTap(const Plan& p) const;

    PlannerSettings settings_;
    const Snapshot* snap_ = nullptr;
    const Feels* feels_ = nullptr;
    float crashBelow_ = 0;
    int firstFree_ = 1;
    int fixedCount_ = 0;
    int sims_ = 0;
    Choice best_;
    std::vector<std::vector<Candidate>> levels_;  ///< candidate lists per search depth, reused
};

} // namespace rr::autoplay
