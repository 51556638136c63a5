// With every local service running (a loaded banner, pending requests, an ad-free countdown),
// Playing frames still make no heap allocation.
#include "tests/gameservices/ServicesFixture.h"
#include "tests/support/AllocCounter.h"

namespace rr::test {
namespace {

using ServicesAlloc = ServicesFixture;

TEST_F(ServicesAlloc, PlayingFramesWithTheServicesAllocateNothing) {
    kv().setString(Values::NOADS_START, clock.now().format());
    kv().setString(Values::NOADS_END, (clock.now() + TimeSpan::fromMinutes(3)).format());
    kv().setInt(Values::NOADS_REWARD, 10);
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    seconds(1.1);
    game->TapToPlayClick();
    frames(30);
    ASSERT_TRUE(game->adFreeTimer().countingDown());
    startCountingAllocations();
    frames(60);
    long playing = stopCountingAllocations();
    // The first floor's obstacle is still ahead: every counted frame was a Playing one.
    ASSERT_EQ(game->m_gameState, GameState::Playing);
    EXPECT_EQ(playing, 0) << "60 Playing frames";
}

} // namespace
} // namespace rr::test
