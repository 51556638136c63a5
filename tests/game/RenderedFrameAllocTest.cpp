// A steady Playing frame drawn the way the window draws it (the real game scene with its font, the
// interface built into a draw list and the renderer drawing both) makes no heap allocation of ours.
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/GameController.h"
#include "tests/game/SceneTestKit.h"
#include "tests/support/AllocCounter.h"

namespace rr::test {
namespace {

using RenderedFrameAlloc = SceneTestKit;

TEST_F(RenderedFrameAlloc, SteadyPlayingFramesWithTheirInterfaceAllocateNothing) {
    ASSERT_NE(rt.font, nullptr);
    constexpr int kWidth = 270, kHeight = 480;
    engine.input().setScreenSize(kWidth, kHeight);
    OffscreenContext gl;
    Renderer renderer(log);
    std::string error;
    ASSERT_TRUE(gl.create(kWidth, kHeight, error) && renderer.init(error)) << error;
    UiDrawList ui;
    std::size_t quads = 0;
    engine.setRenderHook([&] {
        gl.bind();
        ui.clear();
        buildDrawList(engine, kWidth, kHeight, ui);
        renderer.render(engine, kWidth, kHeight, &ui);
        quads = ui.quads.size();
    });
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    // An empty tower: the run goes on for as long as the test looks.
    for (ObjectHandle h : game->pools().obstacles()) live(h)->setActive(false);
    game->TapToPlayClick();
    frames(90);
    ASSERT_EQ(game->m_gameState, GameState::Playing);

    startCountingAllocations();
    frames(60);
    const long allocations = stopCountingAllocations();
    EXPECT_EQ(game->m_gameState, GameState::Playing);
    EXPECT_EQ(allocations, 0) << "60 rendered Playing frames";
    EXPECT_GT(quads, 0u) << "the interface was drawn";
    EXPECT_GT(renderer.lastFrame().triangles, 1000);
    engine.setRenderHook({});
    renderer.shutdown();
}

} // namespace
} // namespace rr::test
