#include "tools/patterncheck/FloorTrial.h"

#include <unistd.h>

#include <system_error>

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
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

std::filesystem::path scratchDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                 : std::filesystem::temp_directory_path(ec);
    return base / ("rampart-patterncheck-" + std::to_string(::getpid()));
}

} // namespace

FloorTrials::FloorTrials(std::vector<ObstaclePatternGroup> groups) {
    log_.setEcho(false);
    error_ = validateObstaclePatterns(groups);
    if (!error_.empty()) return;

    dir_ = scratchDir();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::create_directories(dir_, ec);
    store_ = KeyValueStore::open(dir_ / "save.db", log_);
    audio_.openMuted();
    engine_ = std::make_unique<Engine>(log_);
    clock_ = std::make_unique<LocalClock>(engine_->clock());
    clock_->startAt(DateTime::fromParts(2026, 12, 23, 9, 30, 0));
    engine_->provide<KeyValueStore>(store_.get());
    engine_->provide<AudioDevice>(&audio_);
    physics_ = std::make_unique<PhysicsWorld>(log_);
    engine_->provide<PhysicsWorld>(physics_.get());
    engine_->provide<LocalClock>(clock_.get());
    engine_->provide<Network>(&network_);
    engine_->provide<RunStats>(&stats_);
    registerScenes(*engine_);
    engine_->loadSceneNow(kGameScene);
    // The sea and the hills only move for the eye; nothing of a run touches them, and their waves
    // are most of a headless frame's work.
    for (const char* scenery : {"Ocean", "Hills0", "Hills1", "Hills2"})
        if (SceneObject* o = engine_->find(scenery)) o->setActive(false);

    GameController* game = GameController::_instance;
    if (!game) {
        error_ = "the game scene has no game controller";
        return;
    }
    game->m_obstaclePatternGroups = std::move(groups);
    game->m_isTestingLevel = true;
    game->m_isTestingCertainLevel = true;
    game->m_isTestingSecondAlso = false;
    engine_->frame(kFrameTime);  // scene start and the first level setup
    if (engine_->quitRequested() || !game->charController) {
        error_ = "the game scene did not start";
        if (!log_.recent().empty()) error_ += ": " + log_.recent().back();
        return;
    }
    game_ = game;
}

FloorTrials::~FloorTrials() {
    if (engine_) {
        // The scene goes first, while every service it used still exists.
        engine_->forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine_->destroy(&o);
        });
        engine_->frame(0);
        engine_->provide<PhysicsWorld>(nullptr);
        engine_.reset();
    }
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void FloorTrials::renewPhysics() {
    roots_.clear();
    engine_->forEachObject([&](SceneObject& o) {
        if (!o.parent() && o.activeSelf() && o.getComponentInChildren<Collider>(true)) roots_.push_back(&o);
    });
    for (SceneObject* o : roots_) o->setActive(false);
    auto fresh = std::make_unique<PhysicsWorld>(log_);
    engine_->provide<PhysicsWorld>(fresh.get());
    physics_ = std::move(fresh);
    for (SceneObject* o : roots_) o->setActive(true);
}

void FloorTrials::restartRhythm() {
    // Frames of 1/60 s and physics steps of 1/50 s meet every 6 frames, and which frame then gets
    // the step hangs on the last bit of two clocks that drift apart over a long session. Both
    // clocks are brought level, then the frames are put half a frame off the steps, where no
    // frame ever meets a step again: every trial has the same steps in the same frames.
    engine_->frame(kCatchUpFrame);
    engine_->frame(kFrameTime * 0.5);
}

TrialResult FloorTrials::run(int group, int index, const std::vector<int>& tapFrames, int frameLimit, TrialBox box) {
    TrialResult r;
    if (!game_) return r;
    ++trials_;
    Engine& e = *engine_;
    GameController& game = *game_;
    game.m_testingLevelDifficulty = group;
    game.m_testingLevelIndex = index;
    // Nothing of the last trial may carry over: the same random draws for the set-up, then every
    // object with a collider leaves the physics world, and all of them join a fresh one in the
    // same order (a world keeps contact caches and an order of its bodies that depend on its past).
    e.random().reseed(kTrialSeed);
    game.InitializeGame();
    game.charController->InitializeCharacter();
    // The ball also keeps whatever turn the last run left it in; a turned ball rolls the same but
    // not to the last bit, so every run starts it unturned.
    game.charController->transform().setRotation(kUnturned);
    startOnTheRoad();
    placeBox(box);
    renewPhysics();
    restartRhythm();

    SceneObject* play = e.find("Canvas/TapToPlay");
    auto* button = play ? play->getComponent<ui::Button>() : nullptr;
    if (!button || !button->press()) return r;

    const Vec2 centre{static_cast<float>(e.input().screenWidth()) * 0.5f, static_cast<float>(e.input().screenHeight()) * 0.5f};
    CharacterControl& car = *game.charController;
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
