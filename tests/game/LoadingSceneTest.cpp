// The loading scene, run headless: its bar fills over the wait and the game scene follows 1.5 s
// (90 frames at 60 per second) after it starts.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/LoadingController.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

using LoadingScene = SceneTestKit;

ui::Slider* loadingBar(const Engine& engine) {
    SceneObject* o = engine.find("LoadingController");
    auto* controller = o ? o->getComponent<LoadingController>() : nullptr;
    return controller && controller->slider ? controller->slider->getComponent<ui::Slider>() : nullptr;
}

// The thin lines of text (no outline) stand on the sky, never on a white cloud.
TEST_F(LoadingScene, ItsPlainTextLinesKeepOffTheClouds) {
    engine.loadSceneNow(kLoadingScene);
    frames(1);
    SceneObject* canvas = at("LoadingCanvas");
    int clouds = 0;
    for (const char* line : {"Tagline", "Tip"}) {
        SceneObject* o = at(canvas, line);
        const auto* text = o->getComponent<ui::Text>();
        ASSERT_EQ(text->hAlign, ui::HAlign::Centre);
        const ui::UiRect box = o->getComponent<ui::RectTransform>()->rect();
        const Vec2 size = text->preferredSize(rt.font);
        const ui::UiRect drawn{box.centre().x - size.x / 2, box.centre().y - size.y / 2, box.centre().x + size.x / 2,
                               box.centre().y + size.y / 2};
        clouds = 0;
        for (int i = 0; i < canvas->childCount(); ++i) {
            SceneObject* cloud = canvas->child(i);
            if (cloud->name() != "Cloud") continue;
            ++clouds;
            const ui::UiRect c = cloud->getComponent<ui::RectTransform>()->rect();
            EXPECT_FALSE(c.x0 < drawn.x1 && drawn.x0 < c.x1 && c.y0 < drawn.y1 && drawn.y0 < c.y1)
                << line << " on the cloud at (" << c.x0 << ", " << c.y0 << ")";
        }
    }
    EXPECT_GE(clouds, 3);
}

TEST_F(LoadingScene, ReachesTheGameSceneOneAndAHalfSecondsAfterItStarts) {
    engine.loadSceneNow(kLoadingScene);
    ASSERT_EQ(engine.sceneIndex(), kLoadingScene);
    ui::Slider* bar = loadingBar(engine);
    ASSERT_TRUE(bar);

    // The first frame starts the wait; 1.5 s of frames later the game scene is there.
    frames(1);
    float last = bar->value();
    EXPECT_LT(last, 0.05f);
    int frame = 1;
    while (engine.sceneIndex() == kLoadingScene && frame < 200) {
        if ((bar = loadingBar(engine))) {
            EXPECT_GE(bar->value(), last) << "frame " << frame;
            last = bar->value();
            if (frame == 46) {
                EXPECT_NEAR(bar->value(), 0.5f, 0.02f);
            }
        }
        frames(1);
        ++frame;
    }
    EXPECT_EQ(engine.sceneIndex(), kGameScene);
    EXPECT_EQ(frame, 91) << "the game scene should follow 90 frames after the wait began";
    EXPECT_NEAR(last, 1.0f, 0.02f);
    EXPECT_TRUE(engine.findAny("Canvas"));
}

// The loading scene drawn frame by frame into a small picture by one renderer, as a window does.
struct LoadingPictures : SceneTestKit {
    static constexpr int kWidth = 135, kHeight = 240;
    OffscreenContext gl;
    Renderer renderer{log};
    UiDrawList ui;

    void SetUp() override {
        engine.input().setScreenSize(kWidth, kHeight);
        engine.loadSceneNow(kLoadingScene);
        std::string error;
        ASSERT_TRUE(gl.create(kWidth, kHeight, error) && renderer.init(error)) << error;
    }
    void TearDown() override {
        EXPECT_FALSE(log.contains("GL error"));
        renderer.shutdown();
    }
    void buildInterface() {
        ui.clear();
        ui::buildDrawList(engine, kWidth, kHeight, ui);
    }
    /// The current frame's picture, read back.
    Image draw() {
        buildInterface();
        gl.bind();
        renderer.render(engine, kWidth, kHeight, &ui);
        return gl.readPixels();
    }
};

// While the loading screen shows, the renderer makes hidden draws with the world's programs so the
// first picture of the game scene finds them ready: every loading picture stays what a renderer
// that warms nothing draws, and the warming is over before the game scene comes.
TEST_F(LoadingPictures, StayTheSameWhileTheWorldsProgramsAreReadied) {
    int warming = 0, differing = 0, frame = 0;
    for (; engine.sceneIndex() == kLoadingScene && frame < 200; ++frame) {
        frames(1);
        const Image seen = draw();
        if (engine.sceneIndex() != kLoadingScene) {
            EXPECT_EQ(renderer.lastFrame().warmingDraws, 0) << "the game scene's first picture";
            break;
        }
        warming += renderer.lastFrame().warmingDraws;
        EXPECT_LE(renderer.lastFrame().warmingDraws, 1) << "frame " << frame;
        const Image plain = picture(kWidth, kHeight);  // a new renderer's first picture: nothing warmed
        if (seen.rgba != plain.rgba) ++differing;
    }
    EXPECT_EQ(engine.sceneIndex(), kGameScene);
    EXPECT_GT(warming, 30);
    EXPECT_EQ(differing, 0) << "of " << frame << " loading pictures";
}

// The window keeps the loading picture for the game scene's first frame while the renderer readies
// what that scene draws: the next picture then uploads nothing and is the picture a renderer that
// readied nothing draws, and readying leaves the picture shown as it was.
TEST_F(LoadingPictures, GiveTheGameScenesFirstPictureItsMeshesAndPicturesReady) {
    for (int frame = 0; engine.sceneIndex() == kLoadingScene && frame < 200; ++frame) {
        draw();
        frames(1);
    }
    ASSERT_EQ(engine.sceneIndex(), kGameScene);
    frames(1);  // the game scene's first frame: its behaviours start
    const Image loadingPicture = gl.readPixels();

    buildInterface();
    renderer.prepare(engine, kWidth, kHeight, &ui);
    EXPECT_GT(renderer.lastFrame().uploads, 10) << "the world's meshes and the interface's pictures";
    EXPECT_EQ(renderer.lastFrame().drawCalls, 0);
    EXPECT_EQ(gl.readPixels().rgba, loadingPicture.rgba) << "readying drew into the picture shown";

    const Image seen = draw();
    EXPECT_EQ(renderer.lastFrame().uploads, 0);
    EXPECT_GT(renderer.lastFrame().drawCalls, 20);
    EXPECT_EQ(seen.rgba, picture(kWidth, kHeight).rgba) << "a renderer that readied nothing draws another picture";
    EXPECT_NE(seen.rgba, loadingPicture.rgba);
}

} // namespace
} // namespace rr::test
