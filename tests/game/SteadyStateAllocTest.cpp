// Once the pools have their size, level setups and Playing frames make no heap allocation. Pools
// (objects, routine frames) grow to the largest stage seen, so the measured setup replays the
// draws of a warm-up setup.
#include "game/vehicle/CharacterControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/AllocCounter.h"

namespace rr::test {
namespace {

using SteadyStateAlloc = GameFixture;

TEST_F(SteadyStateAlloc, LevelSetupsAndPlayingFramesAllocateNothing) {
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    // Warm up: every pool and list reaches its working size for this stage's draws.
    for (int i = 0; i < 3; ++i) game->InitializeGame();
    engine.random().reseed(7);
    game->InitializeGame();
    game->TapToPlayClick();
    frames(5 + 120);  // as long as the measured run below, so whatever it meets (a crash) has been met once

    engine.random().reseed(7);
    startCountingAllocations();
    game->InitializeGame();
    long setup = stopCountingAllocations();
    game->TapToPlayClick();
    frames(5);
    startCountingAllocations();
    frames(60);
    // The run's first boost box: the trail's rainbow starts scrolling.
    auto* car = live(game->m_character)->getComponent<CharacterControl>();
    car->onContactBegin(*live(game->boxes().boosts()[1]));
    frames(60);
    long playing = stopCountingAllocations();
    EXPECT_EQ(car->DEBUFF, DebuffState::BOOST);
    EXPECT_EQ(setup, 0) << "one level setup";
    EXPECT_EQ(playing, 0) << "120 Playing frames with a boost";
}

} // namespace
} // namespace rr::test
