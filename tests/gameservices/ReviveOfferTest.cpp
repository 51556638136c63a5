// The game-over screen's continue button: when it is offered, for how long, and what its video's
// reward does.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/ReviveOffer.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

struct Revive : ServicesFixture {
    GameController* game = nullptr;
    void SetUp() override {
        game = startGame();
        ASSERT_NE(game, nullptr);
    }
    SceneObject* button() { return engine.findAny("Canvas/Fail/Continue"); }
    std::string caption() { return at("Canvas/Fail/Continue/Label")->getComponent<ui::Text>()->text(); }
    // The run ends and its game-over screen completes.
    void fail() {
        game->GameEndFail();
        ASSERT_TRUE(runUntil([&] { return game->gameOver().complete(); }, 60));
        frames(1);
    }
};

TEST_F(Revive, TheOfferWaitsForTheCompleteScreenAndLastsFiveSeconds) {
    game->GameEndFail();
    frames(2);
    EXPECT_FALSE(button()->activeSelf());  // the screen is still running
    ASSERT_TRUE(runUntil([&] { return game->gameOver().complete(); }, 60));
    frames(1);
    ASSERT_TRUE(button()->activeSelf());
    EXPECT_EQ(caption(), "CONTINUE  5");
    seconds(1.5);
    EXPECT_EQ(caption(), "CONTINUE  4");
    seconds(3.3);
    EXPECT_TRUE(button()->activeSelf());
    seconds(0.3);
    EXPECT_FALSE(button()->activeSelf());
    seconds(2);
    EXPECT_FALSE(button()->activeSelf());  // offered once per game over
}

TEST_F(Revive, ARunThatWasItselfARevivesGetsNoOffer) {
    fail();
    game->reviveRewarded();
    ASSERT_TRUE(runUntil([&] { return game->m_gameState == GameState::Ready; }, 60)) << "the revive's setup";
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(1);
    fail();  // the screen clears the revive before it completes
    EXPECT_FALSE(game->IsRevived());
    frames(2);
    EXPECT_FALSE(button()->activeSelf());
}

TEST_F(Revive, TheWatchedVideoRevivesTheRun) {
    seconds(1.1);  // the die-chance video has loaded
    fail();
    ASSERT_TRUE(button()->getComponent<ui::Button>()->press());
    EXPECT_FALSE(button()->activeSelf());  // the offer is taken
    EXPECT_NE(ads->showing(), nullptr);
    EXPECT_FALSE(game->IsRevived());
    seconds(5.1);
    EXPECT_TRUE(game->IsRevived());
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_EQ(adManager()->dieChanceVideo->unitId(), "pub/die");  // the next one is requested
}

TEST_F(Revive, ARevivedRunKeepsTheGemsPickedUpBeforeTheCrash) {
    seconds(1.1);
    game->TapToPlayClick();
    frames(2);
    kv().setInt(Values::USER_GET_GEMS, 3);  // three gems picked up, then the crash
    fail();
    ASSERT_TRUE(button()->getComponent<ui::Button>()->press());
    seconds(5.1);  // watched to the end
    ASSERT_TRUE(game->IsRevived());
    seconds(0.6);  // the revive's level setup
    EXPECT_EQ(game->m_gameState, GameState::Ready);
    EXPECT_EQ(kv().getInt(Values::USER_GET_GEMS), 3);
    // A restart after that is a new run: it counts from nothing.
    game->TapToRestartClick();
    EXPECT_EQ(kv().getInt(Values::USER_GET_GEMS), 0);
}

TEST_F(Revive, AVideoClosedEarlyRevivesNothing) {
    makeAds(1.0, false);
    engine.loadSceneNow(kGameScene);  // a new AdManager on the new service
    game = liveController(engine);  // the new scene's controller has taken over
    frames(1);
    seconds(1.1);
    fail();
    button()->getComponent<ui::Button>()->press();
    ASSERT_NE(ads->showing(), nullptr);
    seconds(2);
    ads->closeShowing();
    EXPECT_FALSE(game->IsRevived());
    EXPECT_EQ(game->m_gameState, GameState::EndFail);
}

TEST_F(Revive, WithoutNetworkTheButtonShowsTheNetworkDialog) {
    seconds(1.1);
    fail();
    network.setReachable(false);
    button()->getComponent<ui::Button>()->press();
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_TRUE(live(game->networkDialog)->activeSelf());
    EXPECT_TRUE(button()->activeSelf());  // still on offer
}

TEST_F(Revive, ARewardAfterTheScreenClosedIsIgnored) {
    game->reviveRewarded();  // the run is not over
    EXPECT_FALSE(game->IsRevived());
    frames(40);
    EXPECT_EQ(game->m_gameState, GameState::Ready);
}

} // namespace
} // namespace rr::test
