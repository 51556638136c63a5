// Cost of proving one obstacle pattern: the quick search over a middle group's pattern, each trial
// a floor played in the real game headless.
#include <benchmark/benchmark.h>

#include "game/level/ObstaclePatternFile.h"
#include "game/names/ContentPath.h"
#include "tools/patterncheck/FloorTrial.h"
#include "tools/patterncheck/PatternSearch.h"

namespace rr {
namespace {

void BM_ProveOnePattern(benchmark::State& state) {
    ObstaclePatternLoad load = loadObstaclePatternFile(obstaclePatternFile());
    if (!load.ok()) {
        state.SkipWithError(load.error.c_str());
        return;
    }
    FloorTrials trials(std::move(load.groups));
    if (!trials.ready()) {
        state.SkipWithError(trials.error().c_str());
        return;
    }
    const int group = static_cast<int>(state.range(0));
    long long played = 0;
    for (auto _ : state) {
        PatternProof proof = provePattern(trials, group, 0, SearchSettings::quick());
        if (!proof.proved) state.SkipWithError("the pattern has no proof");
        played += proof.trials;
    }
    state.counters["trials"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProveOnePattern)->Arg(1)->Arg(7)->Arg(13)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rr
