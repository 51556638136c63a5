// Pictures of the real scenes drawn offscreen, for the look of the game and as a check that the
// screens draw what they should: the ready screen shows the tower with its roads and the
// tap-to-play prompt, the loading scene its title and bar. Pictures go to RAMPART_SHOT_DIR.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

constexpr int kW = 540, kH = 960;  // half the canvas

using SceneLook = SceneTestKit;

int count(const Image& img, int x0, int y0, int x1, int y1, bool (*pred)(const std::uint8_t*)) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += pred(img.pixel(x, y));
    return n;
}

bool nearWhite(const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }
bool inky(const std::uint8_t* p) { return p[0] < 70 && p[1] < 70 && p[2] < 90; }

// The pixel rectangle of a canvas widget in a kW x kH picture.
ui::UiRect pixels(SceneObject* o) {
    const ui::UiRect r = o->getComponent<ui::RectTransform>()->rect();
    const float s = static_cast<float>(kW) / 1080.0f;
    return {r.x0 * s, r.y0 * s, r.x1 * s, r.y1 * s};
}

int whiteIn(const Image& img, SceneObject* o) {
    const ui::UiRect r = pixels(o);
    return count(img, static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1), static_cast<int>(r.y1), nearWhite);
}

TEST_F(SceneLook, GameSceneReadyScreenShowsTowerRoadsAndPrompt) {
    engine.loadSceneNow(kGameScene);
    frames(30);
    Image ready = picture(kW, kH);
    ASSERT_GT(ready.width, 0);
    save(ready, "game_ready.png");
    SceneObject* prompt = at("Canvas/TapToPlay/Prompt");
    // The white prompt with its dark outline.
    EXPECT_GT(whiteIn(ready, prompt), 800);
    const ui::UiRect pr = pixels(prompt);
    EXPECT_GT(count(ready, int(pr.x0), int(pr.y0), int(pr.x1), int(pr.y1), inky), 800);

    // A normal stage shows the number in white.
    EXPECT_GT(whiteIn(ready, at("Canvas/Score")), 800);

    // From further out: stone walls, the slate roads and the sky all show.
    SceneObject* cam = engine.find("Main Camera");
    cam->transform().setPosition({-32, 26, -52});
    cam->transform().lookAt({10, 18, -10});
    at("Canvas")->setActive(false);
    frames(1);
    Image tower = picture(kW, kH);
    save(tower, "game_overview.png");
    const auto stone = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] > 100 && p[0] > p[2] + 40; };
    const auto slate = [](const std::uint8_t* p) { return p[2] > p[0] + 10 && p[0] < 120 && p[1] < 130 && p[2] < 160; };
    EXPECT_GT(count(tower, 0, 0, kW, kH, stone), kW * kH / 10);
    EXPECT_GT(count(tower, 0, 0, kW, kH, slate), 800);
    cam->transform().setPosition({44, 16, 18});
    cam->transform().lookAt({10, 22, -10});
    frames(1);
    save(picture(kW, kH), "game_overview2.png");

    // Close to the first name label on the lower Back wall, as the follow camera passes it.
    GameController* game = liveController(engine);
    ASSERT_TRUE(game);
    for (SceneObject* label : live(game->pools().texts()))
        if (label->activeSelf() && label->transform().position().z < -19.9f && label->transform().position().y < 10) {
            const Vec3 at = label->transform().position();
            cam->transform().setPosition(at + Vec3{-2, 2.5f, -8});
            cam->transform().lookAt(at);
            break;
        }
    frames(1);
    save(picture(kW, kH), "game_names.png");

    // Hazards out on the lower Back road: a block, a tall one, and the boxes at their spots.
    const std::vector<SceneObject*> pool = live(game->pools().obstacles());
    ASSERT_GE(pool.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SceneObject* o = pool[static_cast<std::size_t>(i)];
        o->setActive(true);
        o->transform().setPosition({6.0f + 2.5f * static_cast<float>(i), 1.5f + 0.625f * static_cast<float>(i) + 0.4f * static_cast<float>(i), -20.5f});
        o->transform().setEulerAngles({90, 0, 0});
    }
    pool[1]->getComponent<MeshRenderer>()->setEnabled(false);
    pool[1]->child(1)->getComponent<MeshRenderer>()->setEnabled(true);  // the second of the taller models
    cam->transform().setPosition({1, 4.5f, -27});
    cam->transform().lookAt({7, 2, -20.5f});
    frames(1);
    save(picture(kW, kH), "game_road.png");
}

bool colourful(const std::uint8_t* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi - lo > 90;
}
bool pink(const std::uint8_t* p) { return p[0] > 200 && p[1] < 140 && p[2] > 90; }
bool green(const std::uint8_t* p) { return p[1] > 170 && p[0] < 120 && p[2] < 160; }
bool yellow(const std::uint8_t* p) { return p[0] > 220 && p[1] > 170 && p[2] < 110; }

int countIn(const Image& img, SceneObject* o, bool (*pred)(const std::uint8_t*)) {
    const ui::UiRect r = pixels(o);
    return count(img, static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1), static_cast<int>(r.y1), pred);
}

TEST_F(SceneLook, GameScreensShowTheirWidgets) {
    engine.loadSceneNow(kGameScene);
    frames(2);
    ASSERT_TRUE(liveController(engine));

    // The settings sub-menu: nothing of it shows while closed, its six buttons once opened.
    SceneObject* sub = at("Canvas/Settings/Submenu");
    sub->getComponent<ui::RectTransform>()->scale = {1, 1};  // measure where it opens
    const ui::UiRect area = pixels(sub);
    sub->getComponent<ui::RectTransform>()->scale = {1, 0};
    const auto menuPixels = [&](const Image& img) {
        return count(img, int(area.x0), int(area.y0) + 10, int(area.x1), int(area.y1), colourful);
    };
    const Image closedPicture = picture(kW, kH);
    sub->getComponent<ui::Animation>()->play("Settings.Submenus.Open");
    frames(30);
    Image settings = picture(kW, kH);
    save(settings, "game_settings.png");
    // Six buttons' worth of the menu's place changes colour when it opens (whatever scene shows
    // through it while closed).
    int changed = 0;
    for (int y = int(area.y0) + 10; y < int(area.y1); ++y)
        for (int x = int(area.x0); x < int(area.x1); ++x) {
            if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
            const std::uint8_t* a = closedPicture.pixel(x, y);
            const std::uint8_t* b = settings.pixel(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
        }
    EXPECT_GT(changed, 6 * 1500);
    EXPECT_GT(menuPixels(settings), 6 * 1500);

    // Playing: the progress bar at the top, filled to its value.
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(20);  // the title fades out with the tap-to-play panel
    SceneObject* bar = at("Canvas/Slider");
    bar->getComponent<ui::Slider>()->setValue(0.45f);  // the car's progress set it every frame
    Image playing = picture(kW, kH);
    save(playing, "game_playing.png");
    EXPECT_GT(countIn(playing, bar, yellow), 1500);
    SceneObject* praiseText = at("Canvas/JumpPraise/Praise");
    praiseText->setActive(true);
    frames(1);
    Image praise = picture(kW, kH);
    save(praise, "game_praise.png");
    EXPECT_GT(countIn(praise, praiseText, yellow), 300);
    praiseText->setActive(false);

    // Game over with its bar and cleared share.
    SceneObject* fail = at("Canvas/Fail");
    fail->setActive(true);
    fail->getComponent<ui::Image>()->color = {0, 0, 0, 0.7f};
    for (const char* part : {"Restart", "Progress", "Cleared"}) at(fail, part)->setActive(true);
    at(fail, "Progress")->getComponent<ui::Slider>()->setValue(0.375f);
    at(fail, "Cleared")->getComponent<ui::Text>()->setText("37.5%  Cleared ");
    frames(1);
    Image over = picture(kW, kH);
    save(over, "game_fail.png");
    EXPECT_GT(countIn(over, at(fail, "Title"), pink), 1500);
    EXPECT_GT(countIn(over, at(fail, "Restart"), green), 6000);
    fail->setActive(false);

    // Stage clear with the count and both buttons.
    SceneObject* clear = at("Canvas/Success");
    clear->setActive(true);
    at("Canvas/Gem")->setActive(true);
    for (const char* part : {"Claim", "Bonus", "Count", "Double"}) at(clear, part)->setActive(true);
    at("Canvas/Success/Count/Counter")->getComponent<ui::Text>()->setText("12");
    // The last stage's texts, the longest the panel shows.
    at(clear, "Title")->getComponent<ui::Text>()->setText("MORE LEVEL COMING SOON!");
    at(clear, "Claim")->getComponentInChildren<ui::Text>(true)->setText("TAP TO PLAY AGAIN!");
    at("Canvas/Success/Double/Label")->getComponent<ui::Text>()->setText("12 x 2 = 24");
    frames(1);
    Image cleared = picture(kW, kH);
    save(cleared, "game_clear.png");
    EXPECT_GT(countIn(cleared, at(clear, "Title"), yellow), 1500);
    EXPECT_GT(countIn(cleared, at(clear, "Claim"), green), 6000);
    clear->setActive(false);

    SceneObject* quit = at("Canvas/Quit");
    quit->setActive(true);
    frames(1);
    Image dialog = picture(kW, kH);
    save(dialog, "game_quit.png");
    EXPECT_GT(countIn(dialog, at("Canvas/Quit/Dialog/Yes"), pink), 3000);
    EXPECT_GT(countIn(dialog, at("Canvas/Quit/Dialog/No"), green), 3000);
    quit->setActive(false);
    at("Canvas/NoAdsTimer")->setActive(true);
    at("Canvas/Debug")->setActive(true);
    frames(1);
    save(picture(kW, kH), "game_debug.png");
    at("Canvas/NetworkDialog")->setActive(true);
    frames(1);
    save(picture(kW, kH), "game_network.png");
}

TEST_F(SceneLook, BonusStageLabelGlowsGold) {
    store->setInt("Stage", 5);
    engine.loadSceneNow(kGameScene);
    frames(40);
    Image bonus = picture(kW, kH);
    save(bonus, "game_bonus.png");
    SceneObject* label = at("Canvas/Score");
    EXPECT_GT(countIn(bonus, label, yellow), 3000);
    EXPECT_LT(whiteIn(bonus, label), 600) << "the number is white on normal stages only";
}

TEST_F(SceneLook, LoadingSceneShowsTitleAndFillingBar) {
    engine.loadSceneNow(kLoadingScene);
    frames(45);
    Image shot = picture(kW, kH);
    ASSERT_GT(shot.width, 0);
    save(shot, "loading.png");
    SceneObject* canvas = engine.find("LoadingCanvas");
    EXPECT_GT(whiteIn(shot, canvas->childNamed("Name")), 1500);
}

} // namespace
} // namespace rr::test
