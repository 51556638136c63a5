// Cost of the game scene: one level setup, and one Playing frame (scripts, physics, sweep, UI) with
// the car rolling up the ramp; it never taps, so a run ends at the first obstacle and starts again
// outside the timing.
#include <benchmark/benchmark.h>

#include "bench/GameScene.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {
namespace {

using bench::GameScene;

void BM_LevelSetup(benchmark::State& state) {
    GameScene h;
    GameController* game = liveController(h.engine);
    if (!game) {
        state.SkipWithError("no game controller");
        return;
    }
    for (auto _ : state) game->InitializeGame();
}
BENCHMARK(BM_LevelSetup)->Unit(benchmark::kMicrosecond);

void BM_PlayingFrame(benchmark::State& state) {
    GameScene h;
    GameController* game = liveController(h.engine);
    if (!game) {
        state.SkipWithError("no game controller");
        return;
    }
    game->TapToPlayClick();
    h.runFrames(30);
    for (auto _ : state) {
        h.engine.frame(1.0 / 60.0);
        if (game->m_gameState != GameState::Playing) {
            // A run that ended is set up and started again outside the timing.
            state.PauseTiming();
            game->InitializeGame();
            h.engine.resolve(game->charController)->InitializeCharacter();
            game->TapToPlayClick();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rr
