// Cost of the frame loop itself: an empty frame over many objects, and routines starting and resuming.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"

namespace rr {
namespace {

struct Idle : Behaviour {
    int n = 0;
    void onUpdate() override { ++n; }
};

void BM_EmptyFrame1000Objects(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    engine.reserve(1100, 16);
    for (int i = 0; i < 1000; ++i) engine.create("o")->addComponent<Idle>();
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EmptyFrame1000Objects);

struct Runner : Behaviour {
    Routine loop() {
        for (;;) co_await nextFrame();
    }
    Routine once() { co_await nextFrame(); }
};

void BM_Resume1000Routines(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    engine.reserve(16, 1100);
    auto* r = engine.create("r")->addComponent<Runner>();
    for (int i = 0; i < 1000; ++i) r->startRoutine("loop", r->loop());
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Resume1000Routines);

void BM_StartAndFinish1000Routines(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    engine.reserve(16, 1100);
    auto* r = engine.create("r")->addComponent<Runner>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) r->startRoutine("once", r->once());
        engine.frame(1.0 / 60.0);  // each resumes once and ends
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartAndFinish1000Routines);

// The pattern of a level setup over a big pool: N pooled objects, each with two routines, are
// switched on one after another, played a frame, switched off, and at last destroyed. The fitted
// complexity should be N: starting, stopping and tearing down touch only each object's own routines.
struct Pooled : Behaviour {
    Routine loop() {
        for (;;) co_await nextFrame();
    }
    void onEnable() override { startRoutine("update", loop()); }
    void onStart() override { startRoutine("check", loop()); }
};

void BM_PoolOfObjectsWithRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Log log;
        log.setEcho(false);
        Engine engine(log);
        std::vector<SceneObject*> pool;
        for (int i = 0; i < n; ++i) {
            SceneObject* o = engine.create("o");
            o->addComponent<Pooled>();
            o->setActive(false);
            pool.push_back(o);
        }
        for (SceneObject* o : pool) o->setActive(true);
        engine.frame(1.0 / 60.0);
        for (SceneObject* o : pool) o->setActive(false);
        for (SceneObject* o : pool) o->setActive(true);
        engine.frame(1.0 / 60.0);
        for (SceneObject* o : pool) engine.destroy(o);
        engine.frame(1.0 / 60.0);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_PoolOfObjectsWithRoutines)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rr
