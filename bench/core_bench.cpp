// Cost of the frame loop itself: an empty frame over many objects, and routines starting and resuming.
#include <benchmark/benchmark.h>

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

} // namespace
} // namespace rr
