// Cost of the game scene: one level setup, and one Playing frame (scripts, physics, sweep, UI) with
// the car rolling up the ramp; it never taps, so a run ends at the first obstacle and starts again
// outside the timing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameController.h"
#include "game/flow/RunStats.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {
namespace {

/// The game scene headless with every service it uses, in a temporary data folder.
struct GameHarness {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rampart-bench-" + std::to_string(::getpid()));
    Log log;
    std::unique_ptr<KeyValueStore> store;
    AudioDevice audio{log};
    PhysicsWorld physics{log};
    FixedNetwork network{false};
    RunStats stats;
    Engine engine{log};
    LocalClock clock{engine.clock()};
    std::unique_ptr<LocalAnalytics> analytics;

    GameHarness() {
        log.setEcho(false);
        std::filesystem::create_directories(dir);
        store = KeyValueStore::open(dir / "save.db", log);
        audio.openMuted();
        analytics = std::make_unique<LocalAnalytics>(dir / "analytics.jsonl", clock, log);
        engine.provide(store.get());
        engine.provide(&audio);
        engine.provide(&physics);
        engine.provide(&clock);
        engine.provide<Analytics>(analytics.get());
        engine.provide<Network>(&network);
        engine.provide(&stats);
        registerScenes(engine);
        engine.loadSceneNow(kGameScene);
        engine.frame(1.0 / 60.0);
    }
    ~GameHarness() {
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        engine.frame(0);
        engine.provide<PhysicsWorld>(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_LevelSetup(benchmark::State& state) {
    GameHarness h;
    GameController* game = GameController::_instance;
    if (!game) {
        state.SkipWithError("no game controller");
        return;
    }
    for (auto _ : state) game->InitializeGame();
}
BENCHMARK(BM_LevelSetup)->Unit(benchmark::kMicrosecond);

void BM_PlayingFrame(benchmark::State& state) {
    GameHarness h;
    GameController* game = GameController::_instance;
    if (!game) {
        state.SkipWithError("no game controller");
        return;
    }
    game->TapToPlayClick();
    for (int i = 0; i < 30; ++i) h.engine.frame(1.0 / 60.0);
    for (auto _ : state) {
        h.engine.frame(1.0 / 60.0);
        if (game->m_gameState != GameState::Playing) {
            // A run that ended is set up and started again outside the timing.
            state.PauseTiming();
            game->InitializeGame();
            game->charController->InitializeCharacter();
            game->TapToPlayClick();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rr
