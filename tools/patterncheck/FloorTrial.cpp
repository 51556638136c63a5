#include "tools/patterncheck/FloorTrial.h"

#include "engine/physics/Collider.h"
#include "app/GameRuntime.h"
#include "game/flow/GameController.h"
#include "game/level/ObstaclePatternFile.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// A frame longer than the engine's catch-up allows: the physics clock then gives up the backlog
// and starts again level with the frame clock.
constexpr double kCatchUpFrame = 1.0;
constexpr std::uint64_t kTrialSeed = 1;
constexpr Quat kUnturned{};

} // namespace

FloorTrials::FloorTrials(std::vector<ObstaclePatternGroup> groups) {
    error_ = validateObstaclePatterns(groups);
    if (!error_.empty()) return;

    GameRuntimeDef def = defaultGameRuntimeDef();
    def.font = false;
    def.analytics = false;
    def.scenery = false;  // nothing of a run touches the sea and the hills
    rt_ = std::make_unique<GameRuntime>(def);
    rt_->engine.loadSceneNow(kGameScene);
    GameController* game = rt_->game();
    if (!game) {
        error_ = "the game scene has no game controller";
        return;
    }
    game->m_obstaclePatternGroups = std::move(groups);
    game->m_isTestingLevel = true;
    game->m_isTestingCertainLevel = true;
    game->m_isTestingSecondAlso = false;
    rt_->engine.frame(kFrameTime);  // scene start and the first level setup
    if (rt_->engine.quitRequested() || !rt_->engine.resolve(game->charController)) {
        error_ = "the game scene did not start";
        if (!rt_->log.recent().empty()) error_ += ": " + rt_->log.recent().back();
        return;
    }
    game_ = game;
}

FloorTrials::~FloorTrials() = default;

void FloorTrials::renewPhysics() {
    roots_.clear();
    rt_->engine.forEachObject([&](SceneObject& o) {
        if (!o.parent() && o.activeSelf() && o.getComponentInChildren<Collider>(true)) roots_.push_back(&o);
    });
    for (SceneObject* o : roots_) o->setActive(false);
    auto fresh = std::make_unique<PhysicsWorld>(rt_->log);
    rt_->engine.provide<PhysicsWorld>(fresh.get());
    rt_->engine.setWorld(fresh.get());
    rt_->physics = std::move(fresh);
    for (SceneObject* o : roots_) o->setActive(true);
}

void FloorTrials::restartRhythm() {
    // Every trial starts from the same place in the rhythm of frames and steps: the long frame
    // drops the physics clock's backlog (it then stands level with the frame's time), and the half
    // frame takes one step of 1/120 s, after which every frame of 1/60 s takes exactly two.
    rt_->engine.frame(kCatchUpFrame);
    rt_->engine.frame(kFrameTime * 0.5);
}

TrialResult FloorTrials::run(int group, int index, const std::vector<int>& tapFrames, int frameLimit, TrialBox box) {
    TrialResult r;
    if (!game_) return r;
    ++trials_;
    Engine& e = rt_->engine;
    GameController& game = *game_;
    game.m_testingLevelDifficulty = group;
    game.m_testingLevelIndex = index;
    // Nothing of the last trial may carry over: the same random draws for the set-up, then every
    // object with a collider leaves the physics world, and all of them join a fresh one in the
    // same order (a world keeps contact caches and an order of its bodies that depend on its past).
    e.random().reseed(kTrialSeed);
    game.InitializeGame();
    CharacterControl& car = *e.resolve(game.charController);  // the scene is the trials' own
    car.InitializeCharacter();
    // The ball also keeps whatever turn the last run left it in; a turned ball rolls the same but
    // not to the last bit, so every run starts it unturned.
    car.transform().setRotation(kUnturned);
    startOnTheRoad();
    placeBox(box);
    renewPhysics();
    restartRhythm();

    if (!rt_->press("Canvas/TapToPlay")) return r;

    const Vec2 centre{static_cast<float>(e.input().screenWidth()) * 0.5f, static_cast<float>(e.input().screenHeight()) * 0.5f};
    r.jumps.reserve(static_cast<std::size_t>(frameLimit) + 1);
    r.path.reserve(static_cast<std::size_t>(frameLimit) + 1);
    r.jumps.push_back(car.GetJumpState());
    r.path.push_back(car.transform().position());
    std::size_t next = 0;
    for (int f = 1; f <= frameLimit; ++f) {
        while (next < tapFrames.size() && tapFrames[next] < f) ++next;
        if (next < tapFrames.size() && tapFrames[next] == f) e.input().queueTap(centre);
        e.frame(kFrameTime);
        r.frames = f;
        r.jumps.push_back(car.GetJumpState());
        r.path.push_back(car.transform().position());
        watchObstacles(r, f);
        if (game.m_gameState == GameState::EndSuccess) {
            r.end = TrialResult::End::Cleared;
            break;
        }
        if (game.m_gameState != GameState::Playing) {
            r.end = TrialResult::End::Crashed;
            break;
        }
    }
    return r;
}

} // namespace rr
