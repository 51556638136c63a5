#include "tools/patterncheck/PatternSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/base/Random.h"
#include "tools/patterncheck/FloorTrial.h"

namespace rr {

namespace {

// A first tap this many frames before the crash usually puts the top of the jump over the obstacle.
constexpr int kUsualLead = 9;
// The second tap's usual delay: late in the first jump, for the longest flight.
constexpr int kUsualSecond = 25;
// A jump's state shows a frame or two after its tap: the next first tap comes no sooner than this.
constexpr int kNextJumpGap = 3;
// Seed of the random schedules; with the pattern's place it makes each pattern's picks its own.
constexpr std::uint64_t kShareSeed = 0x5eed;

class Search {
public:
    Search(FloorTrials& trials, int group, int index, const SearchSettings& s)
        : trials_(trials), group_(group), index_(index), s_(s) {}

    PatternProof run() {
        const TrialResult& first = play({});
        if (first.cleared())
            finish({});
        else
            descend({}, 0);
        if (s_.shareSamples > 0) proof_.share = sampleShare();
        return proof_;
    }

private:
    // Runs are kept by their taps: the random schedules share their starts with each other and
    // with the proof search.
    const TrialResult& play(const std::vector<int>& taps) {
        auto it = played_.find(taps);
        if (it != played_.end()) return it->second;
        ++proof_.trials;
        return played_.emplace(taps, trials_.run(group_, index_, taps, s_.frameLimit)).first->second;
    }

    // The next jumps to try after `taps`, whose run crashed, in the order of the usual timing.
    std::vector<std::vector<int>> candidates(const std::vector<int>& taps, const TrialResult& r) const {
        struct Ranked {
            std::vector<int> taps;
            int rank;
        };
        std::vector<Ranked> out;
        const int crash = r.frames;
        const int lo = std::max({1, crash - s_.lookBack, taps.empty() ? 1 : taps.back() + kNextJumpGap});
        for (int t = crash - 1; t >= lo; t -= s_.takeoffStride) {
            if (r.jumps[static_cast<std::size_t>(t - 1)] != JumpState::Ground) continue;
            for (int delay : s_.secondDelays) {
                Ranked c{taps, 0};
                c.taps.push_back(t);
                if (delay > 0) c.taps.push_back(t + delay);
                const int secondRank = delay > 0 ? 1 + std::abs(delay - kUsualSecond) / 3 : 0;
                c.rank = std::abs(crash - kUsualLead - t) + 4 * secondRank;
                out.push_back(std::move(c));
            }
        }
        std::stable_sort(out.begin(), out.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
        std::vector<std::vector<int>> lists;
        lists.reserve(out.size());
        for (Ranked& c : out) lists.push_back(std::move(c.taps));
        return lists;
    }

    static bool gotPast(const TrialResult& next, const TrialResult& before) {
        return next.cleared() || next.frames > before.frames;
    }

    void finish(const std::vector<int>& taps) {
        proof_.proved = true;
        proof_.taps = taps;
    }

    bool spent() {
        if (proof_.trials < s_.trialBudget) return false;
        proof_.budgetSpent = true;
        return true;
    }

    bool descend(const std::vector<int>& taps, int jumps) {
        if (jumps >= s_.maxJumps) return false;
        const TrialResult here = play(taps);
        for (const std::vector<int>& c : candidates(taps, here)) {
            if (spent()) return false;
            const TrialResult& next = play(c);
            if (next.cleared()) {
                finish(c);
                return true;
            }
            if (gotPast(next, here) && descend(c, jumps + 1)) return true;
        }
        return false;
    }

    double sampleShare() {
        Random pick(kShareSeed + static_cast<std::uint64_t>(group_) * 1000 + static_cast<std::uint64_t>(index_));
        int cleared = 0;
        for (int n = 0; n < s_.shareSamples; ++n) {
            std::vector<int> taps;
            for (int jumps = 0; jumps <= s_.maxJumps; ++jumps) {
                const TrialResult here = play(taps);
                if (here.cleared()) {
                    ++cleared;
                    if (!proof_.proved) finish(taps);
                    break;
                }
                std::vector<std::vector<int>> list = candidates(taps, here);
                if (list.empty()) break;
                std::vector<int> next = list[static_cast<std::size_t>(pick.range(0, static_cast<int>(list.size())))];
                if (!gotPast(play(next), here)) break;
                taps = std::move(next);
            }
        }
        return static_cast<double>(cleared) / static_cast<double>(s_.shareSamples);
    }

    FloorTrials& trials_;
    int group_, index_;
    const SearchSettings& s_;
    PatternProof proof_;
    std::map<std::vector<int>, TrialResult> played_;
};

} // namespace

SearchSettings SearchSettings::full() {
    SearchSettings s;
    s.takeoffStride = 2;
    s.secondDelays = {0, 6, 9, 12, 15, 18, 21, 24, 27};
    s.lookBack = 50;
    s.trialBudget = 6000;
    s.shareSamples = 0;
    return s;
}

SearchSettings SearchSettings::quick() {
    SearchSettings s;
    s.takeoffStride = 2;
    s.secondDelays = {0, 18, 22, 26};
    s.lookBack = 40;
    s.trialBudget = 400;
    s.shareSamples = 0;
    return s;
}

PatternProof provePattern(FloorTrials& trials, int group, int index, const SearchSettings& settings) {
    return Search(trials, group, index, settings).run();
}

} // namespace rr
