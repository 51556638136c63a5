#include "game/flow/AutoplayPlanner.h"

#include <algorithm>
#include <cmath>

namespace rr::autoplay {

namespace {

bool progressed(const Outcome& o, int crashStep) { return !o.crashed || o.crashStep > crashStep; }

} // namespace

int Planner::firstNewTap(const Plan& p) const {
    return p.count > fixedCount_ ? p.steps[static_cast<std::size_t>(fixedCount_)] : kNoTap;
}

// Among plans that get through, more room is better up to settings_.enoughRoom; past that, the
// later the next tap the better (the car jumps close to the obstacle, as a player does, and sees
// more of what comes after before it commits), then fewer taps.
bool Planner::better(const Choice& a, const Choice& b) const {
    if (a.safe != b.safe) return a.safe;
    if (!a.safe) return a.survives > b.survives;
    const float ra = std::min(a.margin, settings_.enoughRoom), rb = std::min(b.margin, settings_.enoughRoom);
    if (std::abs(ra - rb) > 1e-4f) return ra > rb;
    const int ta = firstNewTap(a.plan), tb = firstNewTap(b.plan);
    if (ta != tb) return ta > tb;
    return a.plan.count < b.plan.count;
}

Planner::Planner(PlannerSettings settings) : settings_(settings) {
    levels_.resize(static_cast<std::size_t>(std::max(settings_.depth, 0) + 1));
    for (auto& l : levels_) l.reserve(2048);
}

Outcome Planner::judge(const Snapshot& s, const Feels& feels, const Plan& plan, const Demands& demands) const {
    return simulate(s, feels, plan, settings_.horizon, demands);
}

Demands Planner::demands(bool roomy) const {
    Demands d;
    d.room = roomy ? settings_.wantRoom : 0.0f;
    d.avoidBoxes = roomy;
    d.landingGap = roomy ? settings_.wantLandingGap : settings_.needLandingGap;
    d.landingRise = roomy ? settings_.landingGapRise : 0.0f;
    return d;
}

void Planner::consider(const Plan& plan, const Outcome& out) {
    Choice c;
    c.plan = plan;
    c.safe = !out.crashed;
    c.margin = c.safe ? out.margin : 0.0f;
    c.survives = out.endStep;
    if (better(c, best_)) best_ = c;
}

Choice Planner::choose(const Snapshot& s, const Feels& feels, const Plan& fixed, int firstFree) {
    snap_ = &s;
    feels_ = &feels;
    firstFree_ = std::max(firstFree, 1);
    fixedCount_ = fixed.count;
    best_ = Choice{};
    best_.survives = -1;
    int used = 0;
    // First look for plans with room to spare around the obstacles and the boxes and a long run-up
    // after each landing; only when there is none, for any that gets through, taking a box's buff
    // where the car touches one.
    for (bool roomy : {true, false}) {
        demands_ = demands(roomy);
        sims_ = 0;
        Outcome out = judge(s, feels, fixed, demands_);
        ++sims_;
        consider(fixed, out);
        search(fixed, out, settings_.depth, true);
        used += sims_;
        if (best_.safe) {
            best_.roomy = roomy;
            break;
        }
    }
    best_.sims = used;
    return best_;
}

void Planner::search(const Plan& prefix, const Outcome& out, int depth, bool allowSecond) {
    if (!out.crashed || depth < 0 || sims_ >= settings_.budget) return;
    const int crash = out.crashStep;
    const int lo = std::max({firstFree_, prefix.last() + 1, crash - settings_.lookBack});
    auto& list = levels_[static_cast<std::size_t>(depth)];
    list.clear();

    auto tryPlan = [&](const Plan& p) {
        Outcome o = judge(*snap_, *feels_, p, demands_);
        ++sims_;
        if (progressed(o, crash)) list.push_back({p, o.margin, o.endStep, !o.crashed});
    };
    for (int k = lo; k < crash && sims_ < settings_.budget; ++k) {
        JumpState before = out.state[static_cast<std::size_t>(k - 1)];
        if (before == JumpState::SecondJumping) continue;
        // A jump already in the air takes only a second tap; the search adds second taps with their takeoff.
        if (before == JumpState::FirstJumping && !allowSecond) continue;
        Plan one = prefix;
        if (!one.add(k)) return;
        tryPlan(one);
        if (before != JumpState::Ground) continue;
        for (int d = settings_.minSecondDelay; d <= settings_.maxSecondDelay; d += settings_.secondStride) {
            if (k + d > settings_.horizon) break;
            Plan two = one;
            if (!two.add(k + d)) break;
            tryPlan(two);
        }
    }
    // Best first by the same order as the answer; a plan's room only shrinks as taps are added
    // after it, so once one cannot beat the answer, none after it can.
    auto asChoice = [](const Candidate& c) {
        Choice done;
        done.plan = c.plan;
        done.safe = true;
        done.margin = c.margin;
        done.survives = c.survives;
        return done;
    };
    std::sort(list.begin(), list.end(), [&](const Candidate& a, const Candidate& b) {
        return better(asChoice(a), asChoice(b));
    });
    for (const Candidate& c : list) {
        if (sims_ >= settings_.budget) break;
        Choice done = asChoice(c);
        if (best_.safe && !better(done, best_)) break;
        if (c.safe) {
            best_ = done;
            continue;
        }
        Outcome o = judge(*snap_, *feels_, c.plan, demands_);
        ++sims_;
        consider(c.plan, o);
        search(c.plan, o, depth - 1, false);
    }
}

} // namespace rr::autoplay
