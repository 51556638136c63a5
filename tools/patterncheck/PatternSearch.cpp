#include "tools/patterncheck/PatternSearch.h"

#include <algorithm>
#include <cstdlib>

#include "tools/patterncheck/FloorTrial.h"

namespace rr {

namespace {

// A first tap this many frames before the crash usually puts the top of the jump over the obstacle.
constexpr int kUsualLead = 9;
// The second tap's usual delay: near the top of the first jump.
constexpr int kUsualSecond = 25;
// Candidates the quick search plays before going on from the best of them.
constexpr std::size_t kQuickBatch = 1;

struct Candidate {
    std::vector<int> taps;
    int rank = 0;
};

class Search {
public:
    Search(FloorTrials& trials, int group, int index, const SearchSettings& s)
        : trials_(trials), group_(group), index_(index), s_(s) {}

    PatternProof run() {
        TrialResult first = play({});
        if (first.cleared()) {
            proof_.proved = true;
            proof_.share = 1;
        } else {
            descend({}, first, 1.0, 0);
        }
        return proof_;
    }

private:
    TrialResult play(const std::vector<int>& taps) {
        ++proof_.trials;
        return trials_.run(group_, index_, taps, s_.frameLimit);
    }

    bool spent() {
        if (proof_.trials < s_.trialBudget) return false;
        proof_.budgetSpent = true;
        return true;
    }

    // The next jumps to try after `taps`, whose run crashed at frame `crash`.
    std::vector<Candidate> candidates(const std::vector<int>& taps, const TrialResult& r) const {
        std::vector<Candidate> out;
        const int crash = r.frames;
        const int lo = std::max({1, crash - s_.lookBack, taps.empty() ? 1 : taps.back() + 1});
        for (int t = crash - 1; t >= lo; t -= s_.takeoffStride) {
            if (r.jumps[static_cast<std::size_t>(t - 1)] != JumpState::Ground) continue;
            for (std::size_t d = 0; d < s_.secondDelays.size(); ++d) {
                Candidate c;
                c.taps = taps;
                c.taps.push_back(t);
                const int delay = s_.secondDelays[d];
                if (delay > 0) c.taps.push_back(t + delay);
                const int secondRank = delay > 0 ? 1 + std::abs(delay - kUsualSecond) / 3 : 0;
                c.rank = std::abs(crash - kUsualLead - t) + 4 * secondRank;
                out.push_back(std::move(c));
            }
        }
        std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
        return out;
    }

    bool finish(const std::vector<int>& taps, double share) {
        proof_.proved = true;
        proof_.taps = taps;
        proof_.share = share;
        return true;
    }

    bool descend(const std::vector<int>& taps, const TrialResult& r, double share, int jumps) {
        if (jumps >= s_.maxJumps || spent()) return false;
        const int crash = r.frames;
        std::vector<Candidate> list = candidates(taps, r);
        if (list.empty()) return false;
        // The thorough search plays the whole list at once; the quick one a batch of the usual
        // timings at a time. Each batch goes on from its clears first, then from the schedules
        // that get furthest.
        const std::size_t batch = s_.thorough ? list.size() : kQuickBatch;
        for (std::size_t from = 0; from < list.size(); from += batch) {
            std::vector<Played> ahead;
            const std::size_t to = std::min(list.size(), from + batch);
            for (std::size_t i = from; i < to; ++i) {
                if (spent()) return false;
                TrialResult next = play(list[i].taps);
                if (next.cleared() || next.frames > crash) ahead.push_back({&list[i], std::move(next)});
            }
            const double here =
                s_.thorough ? share * static_cast<double>(ahead.size()) / static_cast<double>(list.size()) : 0.0;
            std::stable_sort(ahead.begin(), ahead.end(), [](const Played& a, const Played& b) {
                if (a.r.cleared() != b.r.cleared()) return a.r.cleared();
                return a.r.frames > b.r.frames;
            });
            for (const Played& p : ahead) {
                if (p.r.cleared()) return finish(p.c->taps, here);
                if (descend(p.c->taps, p.r, here, jumps + 1)) return true;
                if (proof_.budgetSpent) return false;
            }
        }
        return false;
    }

    struct Played {
        const Candidate* c;
        TrialResult r;
    };

    FloorTrials& trials_;
    int group_, index_;
    const SearchSettings& s_;
    PatternProof proof_;
};

} // namespace

SearchSettings SearchSettings::full() {
    SearchSettings s;
    s.takeoffStride = 2;
    s.secondDelays = {0, 6, 9, 12, 15, 18, 21, 24, 27};
    s.lookBack = 50;
    s.thorough = true;
    s.trialBudget = 6000;
    return s;
}

SearchSettings SearchSettings::quick() {
    SearchSettings s;
    s.takeoffStride = 2;
    s.secondDelays = {0, 14, 18, 22, 26};
    s.lookBack = 40;
    s.thorough = false;
    s.trialBudget = 400;
    return s;
}

PatternProof provePattern(FloorTrials& trials, int group, int index, const SearchSettings& settings) {
    return Search(trials, group, index, settings).run();
}

} // namespace rr
