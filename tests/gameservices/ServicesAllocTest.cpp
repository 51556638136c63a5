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
    frames(90);
    ASSERT_TRUE(game->isRoutineRunning("timeScheduler"));
    startCountingAllocations();
    frames(120);
    long playing = stopCountingAllocations();
    EXPECT_EQ(playing, 0) << "120 Playing frames";
}

} // namespace
} // namespace rr::test
