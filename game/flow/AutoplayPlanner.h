#pragma once
// The built-in player's choice of taps: a depth-first search over jump times on the physics-step
// grid. It plays the taps chosen so far forward in the model; where the car would crash it tries
// every takeoff before the crash, each alone or followed by a second tap in the air, keeps those
// that get further, and goes on from the best first. The answer is the plan that passes every
// obstacle with enough room and jumps latest, or, when none passes, the one that lasts longest.
//
// On a floor of gems (no obstacles) it jumps for them instead: for the first gem that driving on
// would miss, it tries every takeoff that can still reach it, alone or with a second tap, and
// takes the one that collects the most gems by the side's end, in the middle of the takeoffs that
// do as well. After the landing it looks again for the next one.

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
    /// Run-up a landing should leave in front of the next obstacle, units: a landing speed is hard
    /// to foresee, and from too close no jump gets over.
    float wantLandingGap = 1.0f;
    float landingGapRise = 0.3f;   ///< more run-up per unit of the next obstacle's height, units
    float needLandingGap = 0.4f;   ///< the run-up, when no plan keeps the wanted one
    float gemMargin = 0.25f;       ///< a planned gem is passed at least this far inside its reach, units
    float keepGemMargin = 0.08f;   ///< a kept plan must still pass its gems this far inside, units
    float gemFlight = 10.5f;       ///< the farthest a jump carries the car along the side, units
    int gemNeighbours = 2;         ///< takeoff steps either side that should collect as many gems
    float settledSpeed = 0.9f;     ///< share of its rolling speed from which the car's speed is foreseen well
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

    /// The outcome of one plan under these demands.
    Outcome judge(const Snapshot& s, const Feels& feels, const Plan& plan, const Demands& demands) const;
    /// The demands of a roomy plan (the first the search tries) or of any plan that gets through;
    /// after a choice on a floor of gems, also the gems that plan collects.
    Demands demands(bool roomy) const;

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
    Choice chooseForGems(const Snapshot& s, const Feels& feels, const Plan& fixed, int firstFree);
    /// The plan of the grid cell (takeoff row, column: 0 one tap, c two taps).
    Plan gemPlan(const Plan& fixed, int takeoff, int column) const;
    /// Columns of the gem grid: one tap, then each second-tap delay.
    int gemColumns() const;
    void consider(const Plan& plan, const Outcome& out);
    bool better(const Choice& a, const Choice& b) const;
    int firstNewTap(const Plan& p) const;

    PlannerSettings settings_;
    const Snapshot* snap_ = nullptr;
    const Feels* feels_ = nullptr;
    Demands demands_;
    int firstFree_ = 1;
    int fixedCount_ = 0;
    int sims_ = 0;
    Choice best_;
    std::vector<std::vector<Candidate>> levels_;  ///< candidate lists per search depth, reused
    int lastGems_ = 0;                            ///< gems the last choice on a floor of gems collects
    std::vector<int> gemGrid_;                    ///< gems per takeoff and second tap, reused
};

} // namespace rr::autoplay
