// Runs the engine demo headless with real physics and renders it offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"

namespace rr {
namespace {

// Builds a live engine with a physics world and a font, loads scene 100 into it, and checks the
// running result in two ways: by reading component state after stepped frames, and by rendering
// one frame offscreen and sampling its pixels. Members are built in declaration order, so the log
// exists before the world, font and engine that take it, and the engine is destroyed first. Game
// time moves only when a test calls frames().
struct DemoTest : ::testing::Test {
    Log log;
    PhysicsWorld world{quiet(log)};
    std::unique_ptr<Font> font = Font::load(Font::defaultPath(), 48, log);
    Engine engine{log};

    // Runs inside the world's initializer, so the echo is already off when the font and the engine
    // receive the same log.
    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }
    void SetUp() override {
        engine.provide(&world);
        engine.setWorld(&world);
        engine.provide(font.get());
        registerDemoScene(engine, 100);
        engine.loadSceneNow(100);
    }
    void TearDown() override {
        // Both registrations of the world are cleared while the engine and the world are still
        // alive; member destruction comes after TearDown.
        engine.setWorld(nullptr);
        engine.provide<PhysicsWorld>(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
};

TEST_F(DemoTest, TheBallRollsUpTheRampAndTheSliderFollows) {
    auto* ball = engine.find("Ball")->getComponent<RigidBody>();
    auto* slider = engine.find("Canvas/Progress")->getComponent<ui::Slider>();
    Vec3 start = ball->position();
    frames(60);
    Vec3 later = ball->position();
    EXPECT_GT(later.x, start.x + 5) << "it rolls along the ramp";
    EXPECT_GT(later.y, start.y + 1) << "and climbs it";
    // The slider shows x as a share of 20 units: at x = 10 it must read 0.5, give or take one unit
    // of travel.
    EXPECT_NEAR(slider->value(), later.x / 20.0f, 0.05f);
}

TEST_F(DemoTest, RendersALitRampUnderASky) {
    OffscreenContext gl;
    std::string error;
    ASSERT_TRUE(gl.create(270, 480, error)) << error;
    Renderer renderer(log);
    ASSERT_TRUE(renderer.init(error)) << error;
    frames(30);
    UiDrawList ui;
    buildDrawList(engine, 270, 480, ui);
    gl.bind();
    renderer.render(engine, 270, 480, &ui);
    Image shot = gl.readPixels();
    renderer.shutdown();
    ASSERT_EQ(shot.width, 270);

    // The process id keeps test processes running at the same time from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("rampart-demo-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(shot, path, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (!std::getenv("RAMPART_KEEP_SHOT")) std::filesystem::remove(path);

    // The camera looks at the middle of the ramp: orange-ish there, a blue sky at the top.
    const std::uint8_t* mid = shot.pixel(180, 255);
    const std::uint8_t* sky = shot.pixel(135, 2);
    EXPECT_GT(mid[0], mid[2] + 40) << "ramp colour (red over blue) " << int(mid[0]) << "," << int(mid[1]) << ","
                                   << int(mid[2]);
    EXPECT_GT(sky[2], sky[0]) << "sky is blue at the top";
    EXPECT_GT(renderer.lastFrame().drawCalls, 3);
    EXPECT_GT(ui.quads.size(), 5u) << "title glyphs and the slider";
}

} // namespace
} // namespace rr
