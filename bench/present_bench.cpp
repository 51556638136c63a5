// Cost of the look of a run: one Playing frame of the game scene rendered offscreen at 1080 x 1920
// (frame loop, drawing and waiting for the picture), with the sea's waves and the terrain patches
// animating. Counters give the share of that frame the wave update and the terrain update take
// (each timed once more on its own beside the frame), and the triangles the water draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/scenery/GenerateTerrain.h"
#include "game/scenery/LowPolyWater.h"
#include "app/GameRuntime.h"
#include "game/flow/GameController.h"
#include "game/scenes/Scenes.h"
#include "tools/screens/OffscreenView.h"

namespace rr {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/// Sets up a run on an empty tower and starts it.
void restart(GameController& game) {
    game.InitializeGame();
    for (ObjectHandle h : game.pools().obstacles())
        if (SceneObject* o = game.engine().resolve(h)) o->setActive(false);
    game.TapToPlayClick();
}

void BM_RunFrame1080x1920(benchmark::State& state) {
    GameRuntime run;
    run.loadScene(kGameScene);
    if (!run.game()) {
        state.SkipWithError("no game controller");
        return;
    }
    restart(*run.game());
    OffscreenView view(run.log, 1080, 1920);
    if (!view.ok()) {
        state.SkipWithError(("offscreen rendering unavailable: " + view.error).c_str());
        return;
    }
    SceneObject* wave = run.engine.resolve(run.game()->waterWave);
    LowPolyWater* water = wave ? wave->getComponent<LowPolyWater>() : nullptr;
    std::vector<GenerateTerrain*> terrains;
    run.engine.forEachObject([&](SceneObject& o) {
        if (auto* t = o.getComponent<GenerateTerrain>()) terrains.push_back(t);
    });
    double frameSeconds = 0, waterSeconds = 0, terrainSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        run.engine.frame(1.0 / 60.0);
        view.draw(run.engine);
        frameSeconds += secondsSince(start);

        state.PauseTiming();
        // The same updates the frame made, once more on their own.
        auto t = Clock::now();
        if (water) water->generateWaves();
        waterSeconds += secondsSince(t);
        t = Clock::now();
        for (GenerateTerrain* terrain : terrains) terrain->recompute();
        terrainSeconds += secondsSince(t);
        if (run.game()->m_gameState != GameState::Playing) restart(*run.game());
        state.ResumeTiming();
    }
    if (frameSeconds > 0) {
        state.counters["water_share"] = waterSeconds / frameSeconds;
        state.counters["terrain_share"] = terrainSeconds / frameSeconds;
    }
    if (water && water->mesh) state.counters["water_triangles"] = static_cast<double>(water->mesh->triangleCount());
    state.counters["terrains"] = static_cast<double>(terrains.size());
}
BENCHMARK(BM_RunFrame1080x1920)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace rr
