#pragma once
// The real game scene (build index 1) run headless on the game's runtime: a fresh save in a
// scratch folder, a muted audio device, a physics world, the system font, analytics to a file, a
// reachable network and a fixed local clock, all provided as services before the scene loads.
// Tests drive it by the paths `--input press` uses: press("Canvas/TapToPlay"), tap(), runFrames(60).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/ui/Button.h"
#include "game/flow/GameController.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

/// Sets the revive flag of the game-over screen without its video.
struct GameOverChecks;
template <>
struct PrivateAccess<GameOverChecks> {
    static bool& revived(GameOver& g) { return g.revived_; }
};

/// Reads the controller's private state for checks.
struct GameControllerChecks;
template <>
struct PrivateAccess<GameControllerChecks> {
    static int& indexOfCurrentFloor(GameController& g) { return g.tower_->floorNumber_; }
    static bool& revived(GameController& g) { return PrivateAccess<GameOverChecks>::revived(g.gameOver()); }
    static int carNumber(const GameController& g) { return g.carNumber; }
};
using GameControllerProbe = PrivateAccess<GameControllerChecks>;

/// Sets the car's private state that its movement will own.
struct CharacterControlChecks;
template <>
struct PrivateAccess<CharacterControlChecks> {
    static void setRemainingDistance(CharacterControl& c, float d) { c.remainingDistance_ = d; }
};
using CharacterControlProbe = PrivateAccess<CharacterControlChecks>;

namespace test {

struct GameFixture : ::testing::Test {
    static GameRuntimeDef fixtureDef() {
        GameRuntimeDef def = defaultGameRuntimeDef();
        def.network = NetworkAnswer::Reachable;
        return def;
    }

    explicit GameFixture(const GameRuntimeDef& def = fixtureDef()) : rt(def) {}

    GameRuntime rt;
    Log& log = rt.log;
    const std::filesystem::path& dir = rt.dataDir;
    KeyValueStore* store = &rt.store;
    Engine& engine = rt.engine;
    AudioDevice& audio = rt.audio;
    PhysicsWorld& physics = *rt.physics;
    LocalClock& clock = rt.localClock;
    LocalAnalytics* analytics = rt.analytics.get();
    FixedNetwork& network = rt.fixedNetwork;
    RunStats& stats = rt.stats;

    /// Loads the game scene and runs its first frame (scene start and the first level setup).
    /// `configure` runs after the scene is built and before the controller starts.
    /// Null (and a failure) when the scene has no controller.
    template <class Configure>
    GameController* startGame(Configure&& configure) {
        // The controller outlives scene loads; like the way to the shop, a fresh start takes the
        // live one away first, so the new scene gets a controller of its own.
        if (liveController(engine)) engine.destroy(&liveController(engine)->object());
        engine.loadSceneNow(kGameScene);
        GameController* game = liveController(engine);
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

    /// The object or component a handle of the game names, or null once it has gone.
    SceneObject* live(ObjectHandle h) const { return engine.resolve(h); }
    template <class T>
    T* live(ComponentHandle<T> h) const {
        return engine.resolve(h);
    }

    /// The objects of a list of handles (a pool, the boxes); one that has gone is a failure.
    std::vector<SceneObject*> live(const std::vector<ObjectHandle>& handles) const {
        std::vector<SceneObject*> out;
        for (ObjectHandle h : handles) {
            if (SceneObject* o = engine.resolve(h))
                out.push_back(o);
            else
                ADD_FAILURE() << "an object of the list has gone";
        }
        return out;
    }

    void frames(int n) { rt.runFrames(n); }
    void runFrames(int n) { rt.runFrames(n); }
    template <class Done>
    bool runUntil(Done&& done, int limit) {
        return rt.runUntil(done, limit);
    }
    void tap() { rt.tap(); }

    /// Presses the button at the path; a failure naming the path when it is missing or does not
    /// take the press.
    ::testing::AssertionResult press(std::string_view path) {
        if (rt.press(path)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no active button takes a press at " << path;
    }
    /// Presses this object's button as a finger would; a failure naming it when it is hidden or
    /// not interactable.
    static ::testing::AssertionResult press(SceneObject* o) {
        if (ui::pressButton(o)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no active button takes a press on " << (o ? o->name() : "(none)");
    }
    bool shown(std::string_view path) const { return rt.shown(path); }
    /// The object at the path, active or not; a failure naming the path when there is none.
    SceneObject* at(std::string_view path) const {
        SceneObject* o = rt.at(path);
        if (!o) ADD_FAILURE() << "nothing at " << path;
        return o;
    }

    /// The object at the path of child names below `from`, active or not; a failure naming the
    /// path when there is none.
    static SceneObject* at(SceneObject* from, std::string_view path) {
        SceneObject* o = from ? from->findPath(path) : nullptr;
        if (!o) ADD_FAILURE() << "nothing at " << (from ? from->name() : "(none)") << "/" << path;
        return o;
    }

    std::vector<std::string> analyticsLines() { return rt.analyticsLines(); }

    /// The run ends on an obstacle and is revived the way the die-chance video does it: the
    /// game-over screen completes, the video's reward arrives, and half a second later the stage
    /// is set up again as a revive. A failure saying which step did not come.
    ::testing::AssertionResult failAndRevive(GameController& game) {
        game.GameEndFail();
        if (!runUntil([&] { return game.gameOver().complete(); }, 600))
            return ::testing::AssertionFailure() << "the game-over screen never completed";
        game.reviveRewarded();
        if (!game.IsRevived()) return ::testing::AssertionFailure() << "the reward granted no revive";
        if (!runUntil([&] { return game.m_gameState == GameState::Ready; }, 120))
            return ::testing::AssertionFailure() << "the revive's setup never ran";
        return ::testing::AssertionSuccess();
    }
};

} // namespace test
} // namespace rr
