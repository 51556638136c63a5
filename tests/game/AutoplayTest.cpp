// The built-in player on the real scene: after a crash it waits for the restart button, presses it
// and plays the same stage again.

#include "game/flow/Autoplay.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

using AutoplayRuns = CarFixture;

TEST_F(AutoplayRuns, RestartsAfterEveryCrashAndPlaysTheStageAgain) {
    // A wall no double jump gets over: every run ends on the first floor.
    ASSERT_TRUE(start({{3, 0}, {3, 1.2f}, {3, 2.4f}, {3, 3.6f}, {3, 4.8f}, {3, 6.0f}, {3, 7.2f}}));
    Autoplay player;
    engine.setFrameStartHook([&] { player.frameStart(engine); });
    int readyAgain = 0;
    GameState last = game->m_gameState;
    for (int f = 0; f < 60 * 30 && player.runsFailed() < 2; ++f) {
        frames(1);
        if (last == GameState::EndFail && game->m_gameState == GameState::Ready) ++readyAgain;
        last = game->m_gameState;
    }
    engine.setFrameStartHook({});
    EXPECT_GE(player.runsFailed(), 2);
    EXPECT_GE(readyAgain, 1) << "each game over was left through its restart button";
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(store->getInt("Stage"), 0);
    EXPECT_EQ(player.stagesCleared(), 0);
}

} // namespace
} // namespace rr::test
