// The renderer's rebuild after its GL context is lost (a phone's browser takes it away): the real
// game scene, its fonts, its painted interface pictures, sprites and meshes, drawn again on a new
// context gives the same picture.
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/GameController.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

using ContextRebuild = SceneTestKit;

TEST_F(ContextRebuild, TheGameSceneDrawsTheSamePictureOnANewContext) {
    constexpr int kWidth = 270, kHeight = 480;
    engine.input().setScreenSize(kWidth, kHeight);
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    frames(30);
    OffscreenContext gl;
    Renderer renderer(log);
    std::string error;
    ASSERT_TRUE(gl.create(kWidth, kHeight, error) && renderer.init(error)) << error;
    UiDrawList ui;
    ui::buildDrawList(engine, kWidth, kHeight, ui);
    const auto draw = [&] {
        gl.bind();
        renderer.render(engine, kWidth, kHeight, &ui);
        return gl.readPixels();
    };
    const Image before = draw();
    const Renderer::Stats drawn = renderer.lastFrame();

    ASSERT_TRUE(gl.create(kWidth, kHeight, error)) << error;  // a new context: every GL name is gone
    renderer.contextLost();
    EXPECT_FALSE(renderer.ready());
    ASSERT_TRUE(renderer.init(error)) << error;
    const Image after = draw();
    EXPECT_TRUE(before.rgba == after.rgba) << "the picture after the rebuild differs";
    EXPECT_EQ(renderer.lastFrame().drawCalls, drawn.drawCalls);
    EXPECT_GT(drawn.triangles, 1000);
    EXPECT_GT(ui.quads.size(), 50u) << "texts and pictures of the ready screen";
    EXPECT_FALSE(log.contains("GL error"));
    renderer.shutdown();
}

} // namespace
} // namespace rr::test
