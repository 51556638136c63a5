// The game scene's content, built by the real scene builder and run headless with the real game
// controller: the canvas widgets at the child indices the game uses, their wiring to the
// controller's handlers, and the world objects the controller and the car rely on.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/CanvasChild.h"
#include "game/flow/GameController.h"
#include "game/scenes/CarModels.h"
#include "game/scenes/ControllerLink.h"
#include "game/scenes/GameCanvas.h"
#include "game/vehicle/BuggySuspension.h"
#include "game/vehicle/CarModelParts.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/SmoothFollow.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

// Loads the real game scene afresh for each test and keeps the two objects the tests start from:
// the live controller and the object named "Canvas". Child indices in the tests count from that
// canvas.
struct SceneContent : SceneTestKit {
    GameController* game = nullptr;
    SceneObject* canvas = nullptr;

    // The scene runs one frame before the lookups, so the tests see it after its first update. A
    // failed ASSERT here makes gtest skip the test body, which is why the bodies use game and
    // canvas without checking them.
    void SetUp() override {
        engine.loadSceneNow(kGameScene);
        frames(1);
        game = liveController(engine);
        canvas = engine.findAny("Canvas");
        ASSERT_TRUE(game);
        ASSERT_TRUE(canvas);
    }

    SceneObject* child(int index) const { return canvas->child(index); }
    // A null object gives a null component, so a lookup that may find nothing, such as childNamed,
    // can be passed straight in and ends as a failed expectation instead of a crash.
    template <class T>
    static T* part(SceneObject* o) {
        return o ? o->getComponent<T>() : nullptr;
    }
    // The yes-or-no form of part. Its address is taken below, so a component type can stand in the
    // table as a plain check function.
    template <class T>
    static bool carries(SceneObject* o) {
        return part<T>(o) != nullptr;
    }
    // Follows child indices down from o: {9, 0, 3, 1} from the canvas takes its child 9, then that
    // one's child 0, then 3, then 1. A null on the way is carried to the end, and an empty path
    // returns o itself. This name hides the base fixture's at, which takes text paths, so the
    // tests write GameFixture::at for that one.
    static SceneObject* at(SceneObject* o, const std::vector<int>& path) {
        for (int i : path) o = o ? o->child(i) : nullptr;
        return o;
    }
    /// A finger tap at a canvas point, over the two frames it takes.
    void tap(Vec2 canvasPoint) {
        // Widget rects are in canvas units while queued input is in screen units, so the point is
        // converted before it is queued.
        engine.input().queueTap(canvas->getComponent<ui::Canvas>()->canvasToScreen(canvasPoint));
        frames(2);
    }
};

// Checks the canvas in three passes: names by index, then components by path with the index route
// compared, then the handles given to the controller and its screens. The later passes rely on the
// paths proved by the earlier one.
TEST_F(SceneContent, CanvasHoldsEveryWidgetAtTheIndexTheGameUses) {
    const char* names[16] = {"TapToPlay", "Score", "Fail",  "Success", "Slider", "Debug", "Sound", "NoAds",
                             "Title",     "Settings", "Shop", "Cross", "Gem",     "Quit",  "ShopPanel", "SocialLoadingPanel"};
    // Fatal, because the loop below dereferences children 0 to 15 without a null check. The names
    // cover only those sixteen; later children are checked by path or by handle further down.
    ASSERT_EQ(canvas->childCount(), kCanvasChildCount);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(child(i)->name(), names[i]) << "child " << i;

    // Each widget the game uses, with the path that names it: it must carry what the game uses
    // there, and where the controller reaches it by child index, be the one at the indices.
    struct Need {
        const char* path;  ///< below "Canvas"
        std::vector<int> indices;  ///< empty: its screen is handed it by name (below)
        std::function<bool(SceneObject*)> holds;
    };
    // One declaration can hold all three because each carries<T> has the same signature, so auto
    // deduces the same function pointer type for each.
    const auto button = &carries<ui::Button>, image = &carries<ui::Image>, text = &carries<ui::Text>;
    const auto field = &carries<ui::InputField>;
    // For a widget that only has to exist at its path, whatever it carries.
    const auto anything = [](SceneObject*) { return true; };
    const auto clips = [](std::vector<std::string> names) {
        // The names are captured by copy, since the returned check is stored in the table and runs
        // after the parameter is gone. A missing Animation fails just as a missing clip does.
        return [names](SceneObject* o) {
            auto* anim = part<ui::Animation>(o);
            for (const std::string& n : names)
                if (!anim || !anim->hasClip(n)) return false;
            return true;
        };
    };
    const Need needs[] = {
        {"TapToPlay", {0}, button},
        {"Score", {1},
         [&](SceneObject* o) {
             // The clip name is read from the controller's own field, not written out here, so
             // renaming it on one side only makes this fail.
             auto* anim = part<ui::Animation>(o);
             return o->getComponentInChildren<ui::Text>(true) && anim && anim->hasClip(game->m_bonusLabelClip);
         }},
        {"Fail", {2}, image},
        {"Fail/Restart", {}, button},
        {"Fail/Progress", {}, &carries<ui::Slider>},
        {"Fail/Cleared", {}, text},
        {"Success", {3}, &carries<AudioSource>},
        {"Success/Title", {}, text},
        {"Success/Claim", {}, button},
        {"Success/Claim/Caption", {}, text},
        {"Success/Bonus", {}, anything},
        {"Success/Count/Counter", {}, text},
        {"Success/Double", {}, button},
        {"Success/Double/Label", {}, text},
        {"Slider", {4}, &carries<ui::Slider>},
        {"Debug/LevelInput", {}, field},
        {"Debug/TestGroup", {}, [](SceneObject* o) { return o->getComponentInChildren<ui::Toggle>(true) != nullptr; }},
        {"Debug/TestGroup/Floor/FloorLabel", {}, text},
        {"Debug/DifficultyInput", {}, field},
        {"Debug/IndexInput", {}, field},
        {"Sound", {6}, button},
        {"Sound/On", {6, 0}, image},
        {"Sound/Off", {6, 1}, image},
        {"Settings", {9}, clips({"Settings.Open", "Settings.Close"})},
        {"Settings/Submenu", {9, 0}, clips({"Settings.Submenus.Open", "Settings.Submenus.Close"})},
        {"Settings/Submenu/SoundSwitch/On", {9, 0, 0, 0}, image},
        {"Settings/Submenu/SoundSwitch/Off", {9, 0, 0, 1}, image},
        {"Settings/Submenu/Leaderboard/On", {9, 0, 1, 0}, image},
        {"Settings/Submenu/Achievements/On", {9, 0, 2, 0}, image},
        {"Settings/Submenu/NotificationSwitch/On", {9, 0, 3, 0}, image},
        {"Settings/Submenu/NotificationSwitch/Off", {9, 0, 3, 1}, image},
        {"Settings/Submenu/Share/On", {9, 0, 4, 0}, image},
        {"Settings/Submenu/Close/On", {9, 0, 5, 0}, image},
        {"Shop", {10}, button},
        {"Gem/Balance", {12, 1}, text},
        {"Quit/Dialog", {13, 0},
         [](SceneObject* o) { return part<ui::Button>(o->childNamed("Yes")) && part<ui::Button>(o->childNamed("No")); }},
        {"JumpPraise/Praise", {16, 0}, text},
        {"NoAdsTimer/Holder/Ring", {17, 0, 0},
         [](SceneObject* o) {
             // An Image alone is not enough: with any fill method other than Radial360 the entry
             // fails.
             auto* ring = part<ui::Image>(o);
             return ring && ring->fillMethod == ui::FillMethod::Radial360;
         }},
        {"NoAdsTimer/Holder/Time", {17, 0, 1}, text},
        {"ChanceButton", {24}, button},
        {"ChanceButton/Text", {24, 0}, text},
    };
    for (const Need& n : needs) {
        SceneObject* named = canvas->findPath(n.path);
        // Fatal, because the checks in the table dereference the object they are given. The
        // expectations after it are not, so one run reports every wrong widget up to the first
        // missing path.
        ASSERT_TRUE(named) << "nothing at Canvas/" << n.path;
        if (!n.indices.empty()) {
            // Compares objects, not names: Gem/Balance must be the very object reached by child
            // 12, then its child 1. Reordering siblings breaks this even though the path still
            // resolves.
            EXPECT_EQ(at(canvas, n.indices), named) << "Canvas/" << n.path << " is not at the child indices the game takes";
        }
        EXPECT_TRUE(n.holds(named)) << "Canvas/" << n.path;
    }

    // The screens of a run were handed their widgets by name.
    const auto objectOf = [&](auto handle) -> SceneObject* {
        // Component handles are compared through the object that owns them. A dead or unset handle
        // gives null, which cannot match a widget that exists.
        auto* component = live(handle);
        return component ? &component->object() : nullptr;
    };
    const GameOverParts& over = game->gameOver().parts;
    const ClearScreenParts& clear = game->clearScreen().parts;
    const DebugPanelParts& debug = game->debugPanel().parts;
    // Two nulls would compare equal, but the table above has already required each of these paths,
    // or one below it, to exist. Success/Count, for example, is proved by Success/Count/Counter.
    // Success appears twice because the panel and the tick sit on the same object.
    const std::pair<const char*, SceneObject*> handed[] = {
        {"Fail", live(over.panel)},
        {"Fail/Restart", live(over.restartButton)},
        {"Fail/Progress", objectOf(over.panelBar)},
        {"Fail/Cleared", objectOf(over.clearedText)},
        {"Slider", objectOf(game->progressBar().bar)},
        {"Success", live(clear.panel)},
        {"Success", objectOf(clear.tick)},
        {"Success/Title", objectOf(clear.title)},
        {"Success/Claim", live(clear.claimButton)},
        {"Success/Claim/Caption", objectOf(clear.claimText)},
        {"Success/Bonus", live(clear.doubleHint)},
        {"Success/Count", live(clear.countDisplay)},
        {"Success/Count/Counter", objectOf(clear.counter)},
        {"Success/Double", live(clear.doubleButton)},
        {"Success/Double/Label", objectOf(clear.doubleLabel)},
        {"Gem", live(clear.gemCounter)},
        {"Debug", live(debug.panel)},
        {"Debug/LevelInput", objectOf(debug.levelField)},
        {"Debug/TestGroup", objectOf(debug.reviveTest)},
        {"Debug/TestGroup/Floor/FloorLabel", objectOf(debug.floorLabel)},
        {"Debug/DifficultyInput", objectOf(debug.groupField)},
        {"Debug/IndexInput", objectOf(debug.patternField)},
    };
    for (const auto& [path, part] : handed) EXPECT_EQ(part, canvas->findPath(path)) << "Canvas/" << path;

    // The controller was handed the widgets it shows and hides.
    EXPECT_EQ(live(game->adFreeParts.countdown), child(17));
    EXPECT_EQ(live(game->networkDialog), child(18));
    EXPECT_EQ(live(game->mainExclamationMark), child(19));
    EXPECT_EQ(live(game->clearScreen().parts.gemImages), child(20));
    // The container must also hold exactly as many images as the constant says, not just be at the
    // right index.
    EXPECT_EQ(live(game->clearScreen().parts.gemImages)->childCount(), kGemImageCount);
    EXPECT_EQ(live(game->loadingPanel), child(21));
    EXPECT_EQ(live(game->adFreeParts.chanceButton), child(24));
    EXPECT_EQ(live(game->btnShop), child(10));
}

TEST_F(SceneContent, TapAnywhereOnTheReadyScreenStartsTheRun) {
    // Playing at the end proves something about the tap only if the run had not already started.
    ASSERT_EQ(game->m_gameState, GameState::Ready);
    // A sub-menu left open by the last run with its icons faded out (as tap-to-play leaves them)
    // must not catch a tap where its icons are.
    SceneObject* sub = GameFixture::at("Canvas/Settings/Submenu");
    // Full scale is the open state of the sub-menu; together with the zero alpha below it
    // recreates what the last run left behind.
    sub->getComponent<ui::RectTransform>()->scale = {1, 1};
    for (const char* icon : {"SoundSwitch/On", "SoundSwitch/Off", "Leaderboard/On", "Achievements/On", "NotificationSwitch/On",
                             "NotificationSwitch/Off", "Share/On", "Close/On"})
        GameFixture::at(sub, icon)->getComponent<ui::Image>()->color = {1, 1, 1, 0};
    frames(1);
    const ui::UiRect icon = GameFixture::at(sub, "Achievements")->getComponent<ui::RectTransform>()->rect();
    // After one frame the left-over menu must have folded up: an icon under one canvas unit high
    // leaves nothing for a finger to hit.
    EXPECT_LT(icon.height(), 1.0f);
    const ui::UiRect gear = GameFixture::at("Canvas/Settings")->getComponent<ui::RectTransform>()->rect();
    // Aims 330 canvas units past the gear's y1 edge, in line with its centre, where the open
    // menu's icons would be. With y1 at 200 the tap lands at 530. If an icon still caught it, the
    // state would stay Ready.
    tap({gear.centre().x, gear.y1 + 330});
    EXPECT_EQ(game->m_gameState, GameState::Playing);
    EXPECT_FALSE(shown("Canvas/TapToPlay"));
    EXPECT_TRUE(shown("Canvas/Slider"));
}

TEST_F(SceneContent, DialogButtonsCallTheController) {
    // Press and release go into separate frames, so the game sees a whole back key stroke, which
    // must open the quit dialog.
    engine.input().queueBackDown();
    frames(1);
    engine.input().queueBackUp();
    frames(1);
    SceneObject* quit = GameFixture::at("Canvas/Quit");
    ASSERT_TRUE(quit->activeSelf());
    ASSERT_TRUE(press("Canvas/Quit/Dialog/No"));
    EXPECT_FALSE(quit->activeSelf());

    // Shown by hand, as only the wiring of its Close button is under test.
    live(game->networkDialog)->setActive(true);
    ASSERT_TRUE(press("Canvas/NetworkDialog/Dialog/Close"));
    EXPECT_FALSE(live(game->networkDialog)->activeSelf());

    // No has just closed the dialog, so it is opened again. Yes comes last because it asks the
    // engine to quit.
    quit->setActive(true);
    ASSERT_TRUE(press("Canvas/Quit/Dialog/Yes"));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SceneContent, WorldObjectsCarryWhatTheGameUses) {
    SceneObject* car = engine.findAny("Character");
    ASSERT_TRUE(car);
    auto* ball = car->getComponent<SphereCollider>();
    EXPECT_TRUE(car->getComponent<RigidBody>());
    ASSERT_TRUE(ball);
    EXPECT_FLOAT_EQ(ball->radius(), car::kRadius);
    std::vector<AudioSource*> sounds;
    car->getComponents(sounds);
    // A lower bound only: the car may carry more sources than these five.
    EXPECT_GE(sounds.size(), 5u);
    auto* control = car->getComponent<CharacterControl>();
    ASSERT_TRUE(control);
    // Both effect holders are on the car body, each with a buff effect and every jump effect.
    for (const CarEffectParts& effects : control->effects) {
        // Fatal, since the next line reads the holder's parent.
        ASSERT_TRUE(effects.holder);
        EXPECT_EQ(effects.holder->parent(), car);
        EXPECT_TRUE(part<ParticleSystem>(effects.buff));
        for (SceneObject* jump : effects.jumps) EXPECT_TRUE(part<ParticleSystem>(jump));
    }
    // Without this, one holder wired into both slots would pass the loop above.
    EXPECT_NE(control->effects[0].holder, control->effects[1].holder);
    // The scene light is the holder the car turns; its sun follows it smoothly.
    EXPECT_TRUE(control->gameLight_1 && control->gameLight_1->getComponentInChildren<DirectionalLight>());
    EXPECT_TRUE(control->characterLight && part<DirectionalLight>(control->characterLight));
    EXPECT_NE(control->gameLight_1, control->characterLight);
    EXPECT_TRUE(control->explosionParent && part<ParticleSystem>(control->explosionParent));
    EXPECT_TRUE(control->BoostEffectObject && control->SlowEffectObject);
    // The field holds the Text component itself, so it is compared with the component and not with
    // its object.
    EXPECT_EQ(control->jumpTextObject, part<ui::Text>(GameFixture::at("Canvas/JumpPraise/Praise")));

    SceneObject* models = control->CarParent;
    ASSERT_TRUE(models);
    // The car and the controller each keep their own reference to the model parent; both must name
    // the same object, or they would work on different sets of models.
    EXPECT_EQ(models, live(game->carParent));
    ASSERT_EQ(models->childCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SceneObject* m = models->child(i);  // one model per car number
        SCOPED_TRACE(i);
        EXPECT_TRUE(part<MeshRenderer>(m->childNamed("Body")));
        const auto* parts = part<CarModelParts>(m);
        ASSERT_TRUE(parts);
        for (SceneObject* wheel : parts->wheels) EXPECT_TRUE(part<MeshRenderer>(wheel));
        EXPECT_TRUE(part<TrailRenderer>(parts->trail));
        for (SceneObject* flame : parts->boostFlames) {
            // Checked both ways: from kFirstCarWithBoostExtras on, every flame slot must be
            // filled, and below it every slot must be empty. A flame on an early car fails as
            // surely as a missing one on a later car.
            EXPECT_EQ(flame != nullptr, i >= car::kFirstCarWithBoostExtras);
            if (flame) {
                EXPECT_EQ(flame->parent(), m);
            }
        }
        // Exactly one model, number kSuspensionCar, has the suspension; on any other it is an
        // error.
        EXPECT_EQ(m->getComponent<BuggySuspension>() != nullptr, i == kSuspensionCar);
    }

    // The controller's sounds, in the order it takes them.
    std::vector<AudioSource*> own;
    engine.findAny("GameController")->getComponents(own);
    // The controller tells its sources apart by their order on the object, so one added, removed
    // or moved shifts the meaning of the rest. The exact count guards the indexing below.
    ASSERT_EQ(own.size(), 7u);
    const char* clips[7] = {"music", "pop", "jump", "fail", "success", "start", "gem"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(own[static_cast<std::size_t>(i)]->clip());
        EXPECT_EQ(own[static_cast<std::size_t>(i)]->clip()->name(), clips[i]);
    }
    EXPECT_TRUE(own[0]->loop());

    Camera* cam = findMainCamera(engine);
    ASSERT_TRUE(cam);
    auto* follow = cam->object().getComponent<SmoothFollow>();
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->target, &car->transform());

    for (const char* name : {"Pillar", "Plane", "Background Towers"}) EXPECT_TRUE(engine.find(name)) << name;
    EXPECT_TRUE(part<MeshRenderer>(engine.find("Pillar")->child(0)));
    SceneObject* far = engine.find("Background Towers");
    // With no children the loop below would pass without checking anything.
    ASSERT_GT(far->childCount(), 0);
    for (int i = 0; i < far->childCount(); ++i) EXPECT_TRUE(part<MeshRenderer>(far->child(i)));

    // The level setup put the sea and the wave where a run starts.
    EXPECT_EQ(live(game->OceanObject)->transform().position(), (Vec3{0, -2.5f, 0}));
    // The wave is compared in local coordinates, relative to its parent, unlike the sea above,
    // which is compared in world coordinates.
    EXPECT_EQ(live(game->waterWave)->transform().localPosition(), (Vec3{0, -4, 5.5f}));
    EXPECT_TRUE(live(game->stageClear().warp) && part<ParticleSystem>(live(game->stageClear().warp)));
}

} // namespace
} // namespace rr::test
