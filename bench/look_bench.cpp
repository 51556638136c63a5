// Cost of what a player sees: one Playing frame of the real game scene (the system font, the whole
// interface, the sea and the terrain) rendered offscreen and waited for, at stage 1 and on bonus
// stage 210. Counters give the draw calls and triangles of the last frame. Run with LP_NUM_THREADS
// set to compare thread counts on llvmpipe.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/GameRuntime.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/scenes/Scenes.h"

namespace rr {
namespace {

void restart(GameController& game) {
    game.InitializeGame();
    game.TapToPlayClick();
}

void BM_LookFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    GameRuntime run;
    run.store.setInt(Values::stage, static_cast<int>(state.range(2)));
    run.loadScene(kGameScene);
    if (!run.game()) {
        state.SkipWithError("no game controller");
        return;
    }
    OffscreenContext gl;
    std::string error;
    Renderer renderer(run.log);
    if (!gl.create(width, height, error) || !renderer.init(error)) {
        state.SkipWithError(("offscreen rendering unavailable: " + error).c_str());
        return;
    }
    UiDrawList ui;
    ui.quads.reserve(4096);
    std::uint8_t pixel[4] = {};
    run.engine.setRenderHook([&] {
        gl.bind();
        ui.clear();
        ui::buildDrawList(run.engine, width, height, ui);
        renderer.render(run.engine, width, height, &ui);
        gl.readPixel(width / 2, height / 2, pixel);  // waits until the frame is drawn
    });
    restart(*run.game());
    run.runFrames(60);
    for (auto _ : state) {
        run.engine.frame(1.0 / 60.0);
        if (run.game()->m_gameState != GameState::Playing) {
            state.PauseTiming();
            restart(*run.game());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(pixel[0]);
    }
    run.engine.setRenderHook({});
    const Renderer::Stats stats = renderer.lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    renderer.shutdown();
}
BENCHMARK(BM_LookFrame)
    ->ArgNames({"w", "h", "stage"})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 210})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace
} // namespace rr
