// The game scene's unmoving scenery (tower pieces, finish, tower body, shore, windmill, far
// towers) is drawn as merged meshes: fewer draws, the same picture, on the ready screen and
// through a run whose tower changes colour as it goes.
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "game/flow/GameController.h"
#include "tests/game/SceneTestKit.h"
#include "tests/support/PixelDiff.h"

namespace rr::test {
namespace {

struct StaticScenery : SceneTestKit {
    static constexpr int kWidth = 270, kHeight = 480;
    OffscreenContext gl;
    Renderer renderer{log};

    struct Drawn {
        Image image;
        int drawCalls = 0;
    };
    Drawn draw() {
        gl.bind();
        renderer.render(engine, kWidth, kHeight, nullptr);
        return {gl.readPixels(), renderer.lastFrame().drawCalls};
    }
    void TearDown() override { renderer.shutdown(); }
};

TEST_F(StaticScenery, DrawsInFewerCallsAndLooksAsDrawnPieceByPiece) {
    std::string error;
    ASSERT_TRUE(gl.create(kWidth, kHeight, error) && renderer.init(error)) << error;
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    SceneObject* holder = engine.findAny("Static Scenery");
    ASSERT_NE(holder, nullptr);
    auto* batch = holder->getComponent<StaticBatch>();
    ASSERT_NE(batch, nullptr);
    // Both tower pieces' kerbs and road surfaces (32), the pillar's three parts, the shore, the
    // windmill, eight far towers and the finish's gate and pad.
    EXPECT_GE(batch->sourceCount(), 45);
    EXPECT_GE(batch->meshCount(), 4);

    // Edges of merged triangles may round to a neighbouring pixel: a handful may differ.
    const int slack = kWidth * kHeight / 2000;
    auto compare = [&](const char* when) {
        frames(1);
        const Drawn together = draw();
        batch->setEnabled(false);
        const Drawn apart = draw();
        batch->setEnabled(true);
        EXPECT_LE(together.drawCalls, apart.drawCalls - 5) << when;
        EXPECT_LE(differingPixels(together.image, apart.image), slack) << when;
    };
    compare("ready");
    for (SceneObject* o : live(game->pools().obstacles())) o->setActive(false);  // a run that goes on
    game->TapToPlayClick();
    frames(150);  // the pillar's colour moves on every few frames
    ASSERT_EQ(game->m_gameState, GameState::Playing);
    compare("playing");
    EXPECT_FALSE(log.contains("GL error"));
}

} // namespace
} // namespace rr::test
