// The ad placements on the real game scene: requests at scene start, shows when the game asks,
// rewards routed to the controller, a fresh ad after each view, one manager per game scene.

#include "engine/ui/Button.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

using ServicesAds = ServicesFixture;
using Clear = ClearScreen::Step;

TEST_F(ServicesAds, AnEmptyOrLoadingPlacementGrantsNothing) {
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    // This local hides the fixture's member of the same name: from here on ads is the scene's
    // AdManager and this->ads the fixture's LocalAdService, which knows what is on screen.
    AdManager* ads = adManager();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->isDoubleLoaded());  // still loading
    ads->showDoubleReward();
    EXPECT_EQ(this->ads->showing(), nullptr);
    // Six seconds cover the 1 s load plus a 5 s video, so a show that had been queued while
    // loading would have played out and paid by now.
    seconds(6);
    EXPECT_EQ(game->clearScreen().step(), Clear::None);

    // A placement whose request found no ad never shows.
    makeAds(0.0);
    // makeAds has put a service with fill rate 0 in place of the first one, so this request has to
    // fail. Its answer comes after the 1 s load time, well within the 2 s waited.
    ads->requestDouble();
    seconds(2);
    EXPECT_FALSE(ads->isDoubleLoaded());
    ads->showDoubleReward();
    EXPECT_EQ(this->ads->showing(), nullptr);
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToLoad event received with message: no fill"));

    // Without any ad the queries say so in the log and answer false.
    ads->mainChanceVideo.reset();
    ads->dieChanceVideo.reset();
    ads->doubleVideo.reset();
    EXPECT_FALSE(ads->isMainChanceLoaded());
    EXPECT_FALSE(ads->isDieChanceLoaded());
    EXPECT_FALSE(ads->isDoubleLoaded());
    EXPECT_TRUE(log.contains("MAIN -HI"));
    EXPECT_TRUE(log.contains("DIE -HI"));
    EXPECT_TRUE(log.contains("double -HI"));
}

TEST_F(ServicesAds, AWatchedDoubleVideoDoublesAndTheNextOneIsRequested) {
    GameController* game = startGame();
    AdManager* ads = adManager();
    // 1.1 s is 66 frames, just past the 1 s the fixture's ads take to load.
    seconds(1.1);
    ASSERT_TRUE(ads->isDoubleLoaded());
    // Copies of both handles, so that the checks after the view can tell a replaced ad from one
    // that was kept.
    AdHandle watched = ads->doubleVideo;
    AdHandle die = ads->dieChanceVideo;
    // The clear screen offering the double, waiting on the player.
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(1);
    kv().setInt(Values::USER_GET_GEMS, 12);
    game->GameEndSuccess();
    ASSERT_TRUE(runUntil([&] { return at("Canvas/Success/Double")->activeSelf(); }, 600));
    ASSERT_EQ(game->clearScreen().step(), Clear::Wait);
    ads->showDoubleReward();
    EXPECT_EQ(this->ads->showing(), watched.get());
    // Just past the 5 s length. This service plays ads out by themselves, so the reward and the
    // closing both come without closeShowing.
    seconds(5.1);
    EXPECT_TRUE(game->clearScreen().rewarded()) << "the clear screen took the doubling";
    EXPECT_EQ(this->ads->showing(), nullptr);
    // The replacement was requested when the view ended, some 0.1 s ago, so its 1 s load can't be
    // done yet.
    EXPECT_NE(ads->doubleVideo, watched);
    EXPECT_FALSE(ads->doubleVideo->isLoaded());  // the new one is loading
    EXPECT_EQ(ads->dieChanceVideo, die);            // the die chance keeps its own ad
    seconds(1.1);
    EXPECT_TRUE(ads->isDoubleLoaded());
}

TEST_F(ServicesAds, OnTheClearScreenADoubleVideoClosedEarlyGrantsNothingAndTheOfferStays) {
    // Must come before startGame, so that the manager's first requests go to this service. With
    // playOut off an ad stays up until closeShowing, which lets the test choose when the player
    // leaves.
    makeAds(1.0, false);
    kv().setInt(Values::gem, 30);
    GameController* game = startGame();
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(1);
    kv().setInt(Values::USER_GET_GEMS, 12);
    game->GameEndSuccess();
    SceneObject* doubleButton = at("Canvas/Success/Double");
    ASSERT_TRUE(runUntil([&] { return doubleButton->activeSelf(); }, 600));

    ASSERT_TRUE(press("Canvas/Success/Double"));
    ASSERT_NE(ads->showing(), nullptr);
    seconds(2);
    ads->closeShowing();
    frames(1);
    EXPECT_FALSE(game->clearScreen().rewarded());
    EXPECT_EQ(kv().getInt(Values::USER_GET_GEMS), 12);
    EXPECT_TRUE(doubleButton->activeSelf()) << "still on offer";

    seconds(1.1);  // the next video has loaded
    ASSERT_TRUE(press("Canvas/Success/Double"));
    ASSERT_NE(ads->showing(), nullptr) << "the button works again";
    seconds(5.1);
    ads->closeShowing();
    frames(1);
    EXPECT_TRUE(game->clearScreen().rewarded()) << "a video watched to the end doubles";
    // The saved stage moving on marks the end of the clear screen. The gems are checked at that
    // moment, so they must be paid by then: 30 at the start plus twice the 12 of the run makes 54.
    const int stageBefore = kv().getInt(Values::stage);
    ASSERT_TRUE(runUntil([&] { return kv().getInt(Values::stage) != stageBefore; }, 900));
    EXPECT_EQ(kv().getInt(Values::gem), 54);
}

TEST_F(ServicesAds, ClosingAVideoEarlyGrantsNothingAndRequestsANewAd) {
    makeAds(1.0, false);
    GameController* game = startGame();
    AdManager* ads = adManager();
    seconds(1.1);
    AdHandle first = ads->mainChanceVideo;
    SceneObject* chance = at("Canvas/ChanceButton");
    ASSERT_TRUE(chance->getComponent<ui::Button>()->press());
    ASSERT_EQ(this->ads->showing(), first.get());
    seconds(2);
    this->ads->closeShowing();
    EXPECT_EQ(count("main_RewardedAds"), 0);
    EXPECT_EQ(kv().getInt(Values::NOADS_REWARD), 0);
    EXPECT_EQ(kv().getString(Values::NOADS_START), "");
    EXPECT_NE(ads->mainChanceVideo, first);
    EXPECT_EQ(ads->mainChanceVideo->unitId(), "pub/main");
    EXPECT_EQ(game->clearScreen().step(), Clear::None);
}

TEST_F(ServicesAds, EveryGameSceneHasOneManagerOfItsOwnAndNoOtherSceneHasOne) {
    auto managers = [&] {
        int n = 0;
        engine.forEachObject([&](SceneObject& o) { n += o.getComponent<AdManager>() != nullptr; });
        return n;
    };
    startGame();
    AdManager* first = adManager();
    ASSERT_NE(first, nullptr);
    // A handle and not a pointer is kept, since the object dies with its scene: resolve then
    // answers null where a pointer would dangle.
    const ObjectHandle firstObject = first->object().handle();
    engine.loadSceneNow(kGameScene);
    frames(2);
    EXPECT_EQ(managers(), 1);
    EXPECT_EQ(engine.resolve(firstObject), nullptr) << "the old scene's manager went with it";
    seconds(1.1);
    ASSERT_NE(adManager(), nullptr);
    EXPECT_TRUE(adManager()->isInterstitialLoaded());  // the new scene's requests
    for (int scene : {kLoadingScene, kShopScene}) {
        engine.loadSceneNow(scene);
        frames(2);
        EXPECT_EQ(managers(), 0) << "scene " << scene;
        EXPECT_EQ(findAdManager(engine), nullptr);
    }
}

TEST_F(ServicesAds, TheBannerShowsWhenARunEndsAndHidesAtTheNextSetup) {
    GameController* game = startGame();
    seconds(1.1);
    EXPECT_FALSE(ads->bannerVisible());
    game->GameEndFail();
    frames(2);
    EXPECT_TRUE(ads->bannerVisible());
    game->InitializeGame();
    frames(2);
    EXPECT_FALSE(ads->bannerVisible());
}

TEST_F(ServicesAds, DebugModeUsesTheTestIdentifiers) {
    DebugMode debug{true};
    // Provided before startGame because the identifiers and the panel are settled as the scene
    // starts.
    engine.provide<DebugMode>(&debug);
    GameController* game = startGame();
    EXPECT_TRUE(game->debugPanel().shownAtStart());
    AdManager* ads = adManager();
    EXPECT_EQ(ads->rewardMainId, "test/rewarded");
    EXPECT_EQ(ads->rewardDoubleId, "test/rewarded");
    EXPECT_EQ(ads->interstitialId, "test/inter");
    EXPECT_EQ(ads->bannerId, "test/banner");
    // debug is a local and dies before the fixture's engine, so the engine must let go of it
    // first.
    engine.provide<DebugMode>(nullptr);
}

TEST_F(ServicesAds, WithoutDebugModeTheProductionIdentifiersAreUsed) {
    GameController* game = startGame();
    EXPECT_FALSE(game->debugPanel().shownAtStart());
    EXPECT_FALSE(at("Canvas/Debug")->activeSelf());
    AdManager* ads = adManager();
    // The fixture configures both sets of identifiers, so the choice here rests on DebugMode not
    // being provided.
    EXPECT_EQ(ads->rewardMainId, "pub/main");
    EXPECT_EQ(ads->rewardDieId, "pub/die");
    EXPECT_EQ(ads->bannerId, "pub/banner");
}

} // namespace
} // namespace rr::test
