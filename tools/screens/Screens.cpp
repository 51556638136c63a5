#include "tools/screens/Screens.h"

#include <cstdint>

#include "app/GameRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/Autoplay.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/SmoothFollow.h"
#include "tools/screens/OffscreenView.h"

namespace rr {
namespace {

constexpr std::uint64_t kSeed = 1;

CharacterControl* carOf(GameRuntime& run) {
    SceneObject* body = run.engine.resolve(run.game()->m_character);
    return body ? body->getComponent<CharacterControl>() : nullptr;
}

/// The built-in player at the controls while it lives; it goes before the game's teardown frame.
struct AtTheControls {
    GameRuntime& run;
    Autoplay player;
    explicit AtTheControls(GameRuntime& r) : run(r), player(AutoplaySettings{.stages = 1}) {
        run.engine.setFrameStartHook([this] { player.frameStart(run.engine); });
    }
    ~AtTheControls() { run.engine.setFrameStartHook({}); }
    AtTheControls(const AtTheControls&) = delete;
    AtTheControls& operator=(const AtTheControls&) = delete;
};

bool ready(GameRuntime& run) {
    run.runFrames(30);
    return run.game()->m_gameState == GameState::Ready;
}

// The built-in player clears the first obstacle (its praise shows on landing) and lets go; the car
// rolls on round the corner, jumps twice and the picture is taken high in the air.
bool airborne(GameRuntime& run) {
    CharacterControl* car = carOf(run);
    if (!car) return false;
    const auto praised = [&] { return car->jumpTextObject && car->jumpTextObject->object().activeInHierarchy(); };
    {
        AtTheControls player(run);
        const auto praisedOrFailed = [&] { return praised() || player.player.runsFailed() > 0; };
        if (!run.runUntil(praisedOrFailed, 60 * 30) || !praised()) return false;
    }
    run.runFrames(40);
    run.tap();
    run.runFrames(10);
    run.tap();
    run.runFrames(12);
    return run.game()->m_gameState == GameState::Playing;
}

// Drives into a boost box and stops a little later, flames on.
bool boosted(GameRuntime& run) {
    CharacterControl* car = carOf(run);
    SceneObject* box = run.game()->boxes().boosts().empty() ? nullptr : run.engine.resolve(run.game()->boxes().boosts().front());
    if (!car || !box) return false;
    for (ObjectHandle h : run.game()->pools().obstacles())
        if (SceneObject* o = run.engine.resolve(h)) o->setActive(false);
    run.press("Canvas/TapToPlay");
    run.runFrames(50);
    car->onContactBegin(*box);
    run.runFrames(20);
    return run.game()->m_gameState == GameState::Playing;
}

// Taps to play and never jumps: the first obstacle ends the run, and the screen waits until it
// offers the restart button.
bool gameOver(GameRuntime& run) {
    if (!run.press("Canvas/TapToPlay")) return false;
    if (!run.runUntil([&] { return run.game()->m_gameState != GameState::Playing; }, 1800)) return false;
    if (run.game()->m_gameState != GameState::EndFail) return false;
    return run.runUntil([&] { return run.shown("Canvas/Fail/Restart"); }, 400);
}

int gemsInFlight(GameRuntime& run) {
    SceneObject* storage = run.engine.resolve(run.game()->clearScreen().parts.gemImages);
    int n = 0;
    for (int i = 0; storage && i < storage->childCount(); ++i) n += storage->child(i)->activeSelf();
    return n;
}

// The built-in player clears stage 1; on the clear screen the claim button is pressed and the
// picture is taken while the gem images fly into the counter.
bool cleared(GameRuntime& run) {
    {
        AtTheControls player(run);
        const auto clearScreen = [&] {
            return run.game()->m_gameState == GameState::WAIT_FOR_INPUT || player.player.runsFailed() > 0;
        };
        if (!run.runUntil(clearScreen, 60 * 90) || player.player.runsFailed() > 0) return false;
    }
    if (!run.runUntil([&] { return run.shown("Canvas/Success/Claim"); }, 600) || !run.press("Canvas/Success/Claim"))
        return false;
    // Every image of the catch out, a second on: they are on their way up to the counter.
    const int gems = run.store.getInt(Values::USER_GET_GEMS);
    if (gems <= 0 || !run.runUntil([&] { return gemsInFlight(run) == gems; }, 120)) return false;
    run.runFrames(62);
    return gemsInFlight(run) > 0;
}

// Stage 5 is a bonus stage: the built-in player drives it and the picture is taken on floor 4 as it
// jumps into an arc of gems, more gems along the road ahead.
bool bonus(GameRuntime& run) {
    if (!run.game()->isBonusStage()) return false;
    AtTheControls player(run);
    if (!run.runUntil([&] { return run.game()->GetCurrentBonusFloor() >= 4; }, 60 * 40)) return false;
    run.runFrames(60);
    return run.game()->m_gameState == GameState::Playing;
}

// The camera pulled far back over the sea, the interface hidden, after the props have moved a while.
bool scenery(GameRuntime& run) {
    run.runFrames(90);
    if (SceneObject* canvas = run.engine.findAny("Canvas")) canvas->setActive(false);
    SceneObject* cam = run.engine.find("Main Camera");
    if (!cam) return false;
    if (auto* follow = cam->getComponent<SmoothFollow>()) follow->setEnabled(false);
    cam->transform().setPosition({-62, 34, -78});
    cam->transform().lookAt({14, 4, -6});
    run.runFrames(1);
    return true;
}

const Screen kScreens[] = {
    {"ready", "the ready screen of stage 1", ready},
    {"airborne", "a run in the air after a double jump, the trail behind the car", airborne},
    {"boost", "the car on a boost: flames, boost effect and streaks", boosted},
    {"gameover", "the game-over screen with its restart button", gameOver},
    {"clear", "the clear screen, the gems flying into the counter", cleared},
    {"bonus", "bonus stage 5 mid-run: gems along the road and in arcs", bonus, 5},
    {"scenery", "the tower from afar: island, sea waves, hills, buoys, windmill, clouds", scenery},
};

} // namespace

std::span<const Screen> allScreens() { return kScreens; }

const Screen* findScreen(const std::string& name) {
    for (const Screen& s : kScreens)
        if (name == s.name) return &s;
    return nullptr;
}

bool shootScreen(const Screen& screen, const ScreenSettings& settings, Image& picture, std::string& error) {
    GameRuntime run;
    run.store.setInt(Values::characterIndex, settings.car);
    if (screen.stage > 0) run.store.setInt(Values::stage, screen.stage);
    run.engine.random().reseed(kSeed);
    run.loadScene(kGameScene);
    if (!run.game()) {
        error = "the game scene has no controller";
        return false;
    }
    OffscreenView view(run.log, settings.width, settings.height);
    if (!view.ok()) {
        error = "offscreen rendering unavailable: " + view.error;
        return false;
    }
    if (!screen.script(run)) {
        error = "the scripted run did not reach its moment";
        return false;
    }
    view.draw(run.engine);
    picture = view.picture();
    return true;
}

} // namespace rr
