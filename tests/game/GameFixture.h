#pragma once
// The real game scene (build index 1) run headless: a fresh save store in a temporary folder, a
// muted audio device, a physics world, analytics to a temporary file, a fixed network answer and a
// fixed local clock, all provided as services before the scene loads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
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

/// Reads the controller's private state for checks.
struct GameControllerProbe {
    static float& obstacleAwakeTimer(GameController& g) { return g.m_obstacleAwakeTimer; }
    static int& indexOfCurrentFloor(GameController& g) { return g.m_indexOfCurrentFloor; }
    static bool& revived(GameController& g) { return g.m_isRevived; }
    static int carNumber(const GameController& g) { return g.carNumber; }
    static float sliderFloorStandard(const GameController& g) { return g.m_sliderFloorStandard; }
    static AudioSource* soundPop(const GameController& g) { return g.m_soundPop; }
    static float& progress(GameController& g) { return g.gameProgressValue; }
    static bool rewarded(const GameController& g) { return g.isRewarded; }
    static float& pillarHue(GameController& g) { return g.m_pillarColorHue; }
};

/// Sets the car's private state that its movement will own.
struct CharacterControlProbe {
    static void setRemainingDistance(CharacterControl& c, float d) { c.m_remainingDistance = d; }
};

namespace test {

struct GameFixture : ::testing::Test {
    Log log;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("rampart-game-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<KeyValueStore> store;
    Engine engine{quiet(log)};
    AudioDevice audio{log};
    PhysicsWorld physics{log};
    LocalClock clock{engine.clock()};
    std::unique_ptr<LocalAnalytics> analytics;
    FixedNetwork network{true};
    RunStats stats;

    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }

    GameFixture() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = KeyValueStore::open(dir / "save.db", log);
        audio.openMuted();
        clock.startAt(DateTime::fromParts(2026, 12, 23, 9, 30, 0));
        analytics = std::make_unique<LocalAnalytics>(dir / "analytics.jsonl", clock, log);
        engine.provide<KeyValueStore>(store.get());
        engine.provide<AudioDevice>(&audio);
        engine.provide<PhysicsWorld>(&physics);
        engine.provide<LocalClock>(&clock);
        engine.provide<Analytics>(analytics.get());
        engine.provide<Network>(&network);
        engine.provide<RunStats>(&stats);
        registerScenes(engine);
    }
    ~GameFixture() override {
        // The scene goes first, while every service it used still exists.
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        engine.frame(0);
        engine.provide<PhysicsWorld>(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }

    /// Loads the game scene and runs its first frame (scene start and the first level setup).
    /// `configure` runs after the scene is built and before the controller starts.
    /// Null (and a failure) when the scene has no controller.
    template <class Configure>
    GameController* startGame(Configure&& configure) {
        // The controller outlives scene loads; like the way to the shop, a fresh start takes the
        // live one away first, so the new scene gets a controller of its own.
        if (GameController::_instance) engine.destroy(&GameController::_instance->object());
        engine.loadSceneNow(kGameScene);
        GameController* game = GameController::_instance;
        if (!game) {
            ADD_FAILURE() << "the game scene has no game controller";
            return nullptr;
        }
        configure(*game);
        frames(1);
        return game;
    }
    GameController* startGame() {
        return startGame([](GameController&) {});
    }

    /// Every floor built from this one pattern (the controller's pattern testing mode).
    GameController* startWithTestPattern(std::vector<Vec2> points) {
        return startGame([&](GameController& g) {
            g.m_isTestingLevel = true;
            g.m_obstaclePatternTest = points;
        });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }

    SceneObject* canvasChild(int i) const { return engine.findAny("Canvas")->child(i); }

    std::vector<std::string> analyticsLines() {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

} // namespace test
} // namespace rr
