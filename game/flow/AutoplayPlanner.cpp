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
    gemGrid_.reserve(static_cast<std::size_t>(kMaxSimSteps + 1) * static_cast<std::size_t>(gemColumns()));
}

int Planner::gemColumns() const {
    return 1 + std::max(0, (settings_.maxSecondDelay - settings_.minSecondDelay) / std::max(settings_.secondStride, 1) + 1);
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
    d.gems = lastGems_;
    d.gemMargin = settings_.keepGemMargin;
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
    lastGems_ = 0;
    if (!s.gems.empty() && s.blocks.empty()) return chooseForGems(s, feels, fixed, std::max(firstFree, 1));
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

Plan Planner::gemPlan(const Plan& fixed, int takeoff, int column) const {
    Plan p = fixed;
    p.add(takeoff);
    if (column > 0) p.add(takeoff + settings_.minSecondDelay + (column - 1) * settings_.secondStride);
    return p;
}

Choice Planner::chooseForGems(const Snapshot& s, const Feels& feels, const Plan& fixed, int firstFree) {
    Demands strict = demands(false);
    strict.gems = 0;
    strict.gemMargin = settings_.gemMargin;
    const Outcome driving = judge(s, feels, fixed, strict);
    Choice best;
    best.plan = fixed;
    best.safe = !driving.crashed;
    best.survives = driving.endStep;
    best.sims = 1;
    lastGems_ = driving.gems;

    // From a standing start the car gathers speed faster than the model: a plan made then is
    // looked at again every frame until the car rolls at its speed.
    const bool gathering = s.jump == JumpState::Ground && s.alongSpeed < settings_.settledSpeed * feels[s.buff].rollSpeed;
    if (gathering) best.safe = false;

    const int columns = gemColumns();
    const std::size_t count = std::min<std::size_t>(s.gems.size(), kMaxGems);
    for (std::size_t target = 0; target < count; ++target) {
        const std::uint64_t bit = std::uint64_t{1} << target;
        if (driving.gemMask & bit) continue;
        // Takeoffs from where a jump still reaches the gem to where driving on passes under it.
        const float at = s.gems[target].along;
        int lo = firstFree, hi = firstFree - 1;
        for (int k = firstFree; k <= driving.endStep; ++k) {
            const float from = driving.along[static_cast<std::size_t>(k - 1)];
            if (from < at - settings_.gemFlight) lo = k + 1;
            if (from > at) break;
            hi = k;
        }
        if (hi < lo) continue;

        const int rows = hi - lo + 1;
        gemGrid_.assign(static_cast<std::size_t>(rows * columns), -1);
        int most = driving.gems;
        for (int k = lo; k <= hi; ++k) {
            const JumpState before = driving.state[static_cast<std::size_t>(k - 1)];
            if (before == JumpState::SecondJumping) continue;
            // In the air a tap is the second jump; on the ground it may be followed by one.
            const int usable = before == JumpState::Ground ? columns : 1;
            for (int c = 0; c < usable; ++c) {
                const Plan p = gemPlan(fixed, k, c);
                if (p.count == fixed.count) continue;
                const Outcome o = judge(s, feels, p, strict);
                ++best.sims;
                if (o.crashed || !(o.gemMask & bit)) continue;
                gemGrid_[static_cast<std::size_t>((k - lo) * columns + c)] = o.gems;
                most = std::max(most, o.gems);
            }
        }
        if (most <= driving.gems) continue;

        // The takeoff with the most neighbours that do as well, so a little error in the car's
        // speed or place still collects them; then the fewer taps.
        auto cell = [&](int r, int c) { return gemGrid_[static_cast<std::size_t>(r * columns + c)]; };
        int pickRow = -1, pickColumn = 0, pickScore = -1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (cell(r, c) != most) continue;
                int score = 0;
                for (int dr = -settings_.gemNeighbours; dr <= settings_.gemNeighbours; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int rr = r + dr, cc = c + dc;
                        if (rr >= 0 && rr < rows && cc >= 0 && cc < columns && cell(rr, cc) == most) ++score;
                    }
                if (score > pickScore || (score == pickScore && c == 0 && pickColumn != 0)) {
                    pickRow = r;
                    pickColumn = c;
                    pickScore = score;
                }
            }
        best.plan = gemPlan(fixed, lo + pickRow, pickColumn);
        best.safe = !gathering;
        lastGems_ = most;
        return best;
    }
    return best;
}

} // namespace rr::autoplay
