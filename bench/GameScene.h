#pragma once
// The real game scene (build index 1) for benchmarks: every service it uses, headless, in a
// temporary data folder, with the first frame (scene start and the first level setup) run.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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

namespace rr::bench {

inline constexpr double kFrameTime = 1.0 / 60.0;

struct GameScene {
    std::filesystem::path folder;
    Log log;
    std::unique_ptr<KeyValueStore> saves;
    AudioDevice sound{log};
    PhysicsWorld world{log};
    FixedNetwork offline{false};
    RunStats counters;
    Engine engine{log};
    LocalClock localClock{engine.clock()};
    std::unique_ptr<LocalAnalytics> events;

    explicit GameScene(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("rampart-" + name + "-" + std::to_string(::getpid()))) {
        log.setEcho(false);
        std::filesystem::create_directories(folder);
        saves = KeyValueStore::open(folder / "save.db", log);
        sound.openMuted();
        events = std::make_unique<LocalAnalytics>(folder / "analytics.jsonl", localClock, log);
        engine.provide(saves.get());
        engine.provide(&sound);
        engine.provide(&world);
        engine.provide(&localClock);
        engine.provide<Analytics>(events.get());
        engine.provide<Network>(&offline);
        engine.provide(&counters);
        registerScenes(engine);
        engine.loadSceneNow(kGameScene);
        engine.frame(kFrameTime);
    }
    ~GameScene() {
        // Scene objects go while the services they use still exist.
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        engine.frame(0);
        engine.provide<PhysicsWorld>(nullptr);
        saves.reset();
        std::filesystem::remove_all(folder);
    }

    GameController* game() const { return GameController::_instance; }

    /// Taps to play and drives on for a second, so the car is on the road with obstacles ahead.
    void startPlaying() {
        game()->TapToPlayClick();
        for (int i = 0; i < 60; ++i) engine.frame(kFrameTime);
    }
    /// One frame; a run that ended is set up and started again, which the caller leaves untimed.
    bool frameStillPlaying() {
        engine.frame(kFrameTime);
        return game()->m_gameState == GameState::Playing;
    }
    void restart() {
        game()->InitializeGame();
        game()->TapToPlayClick();
    }
};

} // namespace rr::bench
