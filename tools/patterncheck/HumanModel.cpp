#include "tools/patterncheck/HumanModel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"

namespace rr {

namespace {

// Below this many frames a single tap's window is worth comparing with a double jump's.
constexpr int kDoubleJumpWorthTrying = 6;
// Delays of a planned second tap, frames after the first.
constexpr std::array<int, 4> kSecondDelays = {10, 14, 18, 22};
// Frames without a clearing tap after which the scan of a window stops.
constexpr int kScanPastWindow = 3;
// An obstacle counts as passed when the next crash is against one at least this much further on.
constexpr float kPassedBy = 0.5f;
constexpr int kNoTapNeeded = 999;

struct Step {
    bool cleared = false;     ///< the taps so far clear the floor
    bool open = false;        ///< some tap gets the car past
    TapWindow window;
};

class Player {
public:
    Player(FloorTrials& trials, int group, int index, TrialBox box, const HumanSettings& s)
        : trials_(trials), group_(group), index_(index), box_(box), s_(s) {}

    HumanFigures measure() {
        HumanFigures out;
        plan(out);
        out.clearRate.fill(-1);
        if (out.planned && s_.samples > 0) {
            Random noise(s_.seed + static_cast<std::uint64_t>(group_) * 1000 + static_cast<std::uint64_t>(index_));
            for (std::size_t k = 0; k < kNoiseLevels.size(); ++k) out.clearRate[k] = clearRate(kNoiseLevels[k], noise);
        }
        out.trials = trials_played_;
        return out;
    }

private:
    const TrialResult& play(const std::vector<int>& taps) {
        auto it = played_.find(taps);
        if (it != played_.end()) return it->second;
        ++trials_played_;
        return played_.emplace(taps, trials_.run(group_, index_, taps, s_.frameLimit, box_)).first->second;
    }

    bool passed(const TrialResult& next, const TrialResult& base) const {
        if (next.cleared()) return true;
        if (next.end != TrialResult::End::Crashed) return false;
        if (next.crashObstacle < 0 || base.crashObstacle < 0) return next.frames > base.frames;
        const auto& o = base.obstacles;
        if (static_cast<std::size_t>(std::max(next.crashObstacle, base.crashObstacle)) >= o.size()) return false;
        return o[static_cast<std::size_t>(next.crashObstacle)].posX > o[static_cast<std::size_t>(base.crashObstacle)].posX + kPassedBy;
    }

    // The widest run of frames, scanned from `hi` down to `lo`, at which `extra(t)` appended to
    // `taps` gets past `base`; the scan stops a few misses after the first clearing frame.
    template <class Extra>
    bool scan(const std::vector<int>& taps, const TrialResult& base, int lo, int hi, Extra&& extra, TapWindow& best) {
        int bestFirst = 0, bestLast = -1, runLast = -1, misses = 0;
        bool any = false;
        for (int t = hi; t >= lo; --t) {
            std::vector<int> next = taps;
            extra(next, t);
            if (passed(play(next), base)) {
                if (runLast < 0) runLast = t;
                if (runLast - t > bestLast - bestFirst) {
                    bestFirst = t;
                    bestLast = runLast;
                }
                misses = 0;
                any = true;
            } else {
                runLast = -1;
                if (any && ++misses >= kScanPastWindow) break;
            }
        }
        if (!any) return false;
        best.first = bestFirst;
        best.last = bestLast;
        return true;
    }

    const Step& step(const std::vector<int>& taps) {
        auto it = steps_.find(taps);
        if (it != steps_.end()) return it->second;
        Step st;
        const TrialResult base = play(taps);
        if (base.cleared()) {
            st.cleared = true;
            return steps_.emplace(taps, st).first->second;
        }
        if (base.end == TrialResult::End::Crashed) {
            const int crash = base.frames;
            if (reuse(taps, base, st)) return steps_.emplace(taps, st).first->second;
            const int lo = std::max({1, crash - s_.lookBack, taps.empty() ? 1 : taps.back() + 1});
            TapWindow single;
            single.first = 1;
            single.last = 0;
            const bool one = scan(taps, base, lo, crash - 1, [](std::vector<int>& v, int t) { v.push_back(t); }, single);
            TapWindow best = single;
            st.open = one;
            // A double jump is planned only against an obstacle the car meets rolling.
            const bool onGround = base.jumps[static_cast<std::size_t>(std::max(0, crash - 1))] == JumpState::Ground;
            if ((!one || single.width() < kDoubleJumpWorthTrying) && onGround) {
                for (int delay : kSecondDelays) {
                    TapWindow pair;
                    pair.first = 1;
                    pair.last = 0;
                    auto extra = [&](std::vector<int>& v, int t) {
                        v.push_back(t);
                        v.push_back(t + delay);
                    };
                    if (scan(taps, base, lo, crash - 1, extra, pair) && pair.width() > (st.open ? best.width() : 0)) {
                        best = pair;
                        best.secondDelay = delay;
                        st.open = true;
                    }
                }
            }
            best.centre = (best.first + best.last + 1) / 2;
            best.against = base.crashObstacle;
            st.window = best;
            if (st.open) shapes_[shapeKey(base)] = {crash - best.first, crash - best.last, best.secondDelay};
        }
        return steps_.emplace(taps, st).first->second;
    }

    // The window against one obstacle keeps nearly its place before the crash whatever the earlier
    // taps were, as long as the car meets it the same way: the last window found against it is
    // tried first and its edges walked to where they now are.
    struct Shape {
        int firstLead = 0, lastLead = 0, secondDelay = 0;
    };
    static long shapeKey(const TrialResult& base) {
        const auto state = base.jumps.empty() ? 0 : static_cast<long>(base.jumps[static_cast<std::size_t>(std::max(0, base.frames - 1))]);
        return static_cast<long>(base.crashObstacle) * 4 + state;
    }
    bool reuse(const std::vector<int>& taps, const TrialResult& base, Step& st) {
        auto it = shapes_.find(shapeKey(base));
        if (it == shapes_.end()) return false;
        const Shape& sh = it->second;
        const int lowest = std::max(1, taps.empty() ? 1 : taps.back() + 1), highest = base.frames - 1;
        int first = std::max(lowest, base.frames - sh.firstLead), last = std::min(highest, base.frames - sh.lastLead);
        if (first > last) return false;
        auto clears = [&](int t) {
            std::vector<int> next = taps;
            next.push_back(t);
            if (sh.secondDelay > 0) next.push_back(t + sh.secondDelay);
            return passed(play(next), base);
        };
        if (clears(first)) {
            while (first - 1 >= lowest && clears(first - 1)) --first;
        } else {
            while (first < last && !clears(first)) ++first;
            if (!clears(first)) return false;
        }
        if (clears(last)) {
            while (last + 1 <= highest && clears(last + 1)) ++last;
        } else {
            while (last > first && !clears(last)) --last;
        }
        st.open = true;
        st.window.first = first;
        st.window.last = last;
        st.window.secondDelay = sh.secondDelay;
        st.window.centre = (first + last + 1) / 2;
        st.window.against = base.crashObstacle;
        return true;
    }

    void plan(HumanFigures& out) {
        std::vector<int> taps;
        for (int n = 0; n <= s_.maxTaps; ++n) {
            const Step st = step(taps);
            if (st.cleared) {
                out.planned = true;
                break;
            }
            if (!st.open) break;
            out.taps.push_back(st.window);
            taps.push_back(st.window.centre);
        }
        if (!out.planned) return;
        // A floor cleared without a tap limits nothing.
        out.narrowest = out.taps.empty() ? kNoTapNeeded : out.taps.front().width();
        for (const TapWindow& w : out.taps) out.narrowest = std::min(out.narrowest, w.width());
        warnings(out, play(taps));
    }

    // Each obstacle belongs to the last tap made from the ground against it or against one before
    // it on the side; its warning runs from its sighting to that tap's window centre.
    void warnings(HumanFigures& out, const TrialResult& run) const {
        const auto& sights = run.obstacles;
        out.warnings.assign(sights.size(), kNoWarning);
        for (std::size_t i = 0; i < sights.size(); ++i) {
            int owner = -1;
            for (std::size_t k = 0; k < out.taps.size(); ++k) {
                const int a = out.taps[k].against;
                if (a < 0 || static_cast<std::size_t>(a) >= sights.size()) continue;
                if (sights[static_cast<std::size_t>(a)].posX > sights[i].posX + 1e-3f) continue;
                // A second tap in the air belongs with the first tap of its jump.
                owner = static_cast<int>(k > 0 && out.taps[k - 1].secondDelay > 0 ? k - 1 : k);
            }
            if (owner < 0 || sights[i].seenFrame < 0) continue;
            out.warnings[i] = out.taps[static_cast<std::size_t>(owner)].centre - sights[i].seenFrame;
            out.leastWarning = out.leastWarning == kNoWarning ? out.warnings[i] : std::min(out.leastWarning, out.warnings[i]);
        }
    }

    double clearRate(double sd, Random& noise) {
        int cleared = 0;
        for (int n = 0; n < s_.samples; ++n) {
            std::vector<int> taps;
            for (int k = 0; k <= s_.maxTaps; ++k) {
                const Step st = step(taps);
                if (st.cleared) {
                    ++cleared;
                    break;
                }
                if (!st.open) break;
                int t = static_cast<int>(std::lround(st.window.centre + sd * gaussian(noise)));
                t = std::max(t, taps.empty() ? 1 : taps.back() + 1);
                const TrialResult base = play(taps);
                taps.push_back(t);
                // The first tap of a double jump is judged with its second, at the next step.
                if (st.window.secondDelay == 0 && !passed(play(taps), base)) break;
            }
        }
        return static_cast<double>(cleared) / static_cast<double>(s_.samples);
    }

    FloorTrials& trials_;
    int group_, index_;
    TrialBox box_;
    const HumanSettings& s_;
    long long trials_played_ = 0;
    std::map<std::vector<int>, TrialResult> played_;
    std::map<std::vector<int>, Step> steps_;
    std::map<long, Shape> shapes_;
};

} // namespace

double gaussian(Random& r) {
    const double u1 = std::max(1e-7, static_cast<double>(r.unit()));
    const double u2 = static_cast<double>(r.unit());
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
}

HumanFigures measureHuman(FloorTrials& trials, int group, int index, TrialBox box, const HumanSettings& settings) {
    return Player(trials, group, index, box, settings).measure();
}

} // namespace rr
