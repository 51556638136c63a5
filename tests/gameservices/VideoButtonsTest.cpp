// The rewarded-video buttons of the game screen when no video can play: what they say, how a
// failed request is made again, and dialogs that keep taps from the buttons under them.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/ShopController.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

struct VideoButtons : ServicesFixture {
    GameController* game = nullptr;

    SceneObject* chance() { return at("Canvas/ChanceButton"); }
    bool pressChance() { return chance()->getComponent<ui::Button>()->press(); }
    // A finger on the widget's centre, through the screen's touch routing.
    void tapOn(SceneObject* widget) {
        const Vec2 at = widget->getComponent<ui::RectTransform>()->rect().centre();
        engine.input().queueTap(engine.findAny("Canvas")->getComponent<ui::Canvas>()->canvasToScreen(at));
        frames(2);
    }
};

TEST_F(VideoButtons, AVideoThatDidNotFillSaysNoVideoIsReadyNotNoConnection) {
    makeAds(0.0);
    game = startGame();
    seconds(1.1);  // the request found no ad
    ASSERT_TRUE(pressChance());
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_FALSE(live(game->networkDialog)->activeSelf()) << "the network is up";
    EXPECT_TRUE(live(game->noVideoNotice)->activeSelf());
    seconds(2.6);
    EXPECT_FALSE(live(game->noVideoNotice)->activeSelf()) << "a short notice";
}

TEST_F(VideoButtons, AFailedRequestIsMadeAgainWithABackOff) {
    makeAds(0.0);
    game = startGame();
    const Ad* first = adManager()->mainChanceVideo.get();
    seconds(1.1);  // failed at 1 s: the next request is due 2 s later
    EXPECT_EQ(adManager()->mainChanceVideo.get(), first);
    seconds(2.0);
    const Ad* second = adManager()->mainChanceVideo.get();
    EXPECT_NE(second, first);
    seconds(1.1);  // failed again: now 4 s
    seconds(3.5);
    EXPECT_EQ(adManager()->mainChanceVideo.get(), second);
    seconds(0.6);
    EXPECT_NE(adManager()->mainChanceVideo.get(), second);
    EXPECT_NE(adManager()->dieChanceVideo.get(), nullptr);
    // The interstitial's failed request is made again the same way.
    EXPECT_NE(adManager()->interstitial.get(), nullptr);
}

TEST_F(VideoButtons, AFailedInterstitialIsRequestedAgain) {
    makeAds(0.0);
    game = startGame();
    const Ad* first = adManager()->interstitial.get();
    seconds(3.2);  // failed at 1 s, asked again at 3 s
    const Ad* second = adManager()->interstitial.get();
    EXPECT_NE(second, first);
    seconds(6.0);  // failed at 4 s, asked again 4 s later
    EXPECT_NE(adManager()->interstitial.get(), second);
}

TEST_F(VideoButtons, AfterAFailedLoadTheChanceButtonWorksOnceTheNetworkIsBack) {
    makeAds(1.0, true, true);
    network.setReachable(false);
    game = startGame();
    seconds(1.1);  // no network: the request failed
    ASSERT_TRUE(pressChance());
    EXPECT_TRUE(live(game->networkDialog)->activeSelf()) << "NO CONNECTION";
    game->CloseNetworkDialog();

    network.setReachable(true);
    ASSERT_TRUE(pressChance());
    EXPECT_FALSE(live(game->networkDialog)->activeSelf());
    EXPECT_TRUE(live(game->noVideoNotice)->activeSelf()) << "up, but no video yet: it asks again at once";
    seconds(1.1);
    ASSERT_TRUE(pressChance());
    EXPECT_NE(ads->showing(), nullptr) << "the button is not dead for the session";
}

TEST_F(VideoButtons, TheReviveButtonSaysTheSameWhenNoVideoFilled) {
    makeAds(0.0);
    game = startGame();
    seconds(1.1);
    game->GameEndFail();
    ASSERT_TRUE(runUntil([&] { return game->gameOver().complete(); }, 60));
    frames(1);
    SceneObject* revive = engine.findAny("Canvas/Fail/Continue");
    ASSERT_TRUE(revive->activeSelf());
    ASSERT_TRUE(revive->getComponent<ui::Button>()->press());
    EXPECT_FALSE(live(game->networkDialog)->activeSelf());
    EXPECT_TRUE(live(game->noVideoNotice)->activeSelf());
    EXPECT_TRUE(revive->activeSelf()) << "still on offer";
}

TEST_F(VideoButtons, TheShopsVideoButtonAsksAgainAfterARequestThatFoundNoVideo) {
    makeAds(1.0, true, true);
    network.setReachable(false);
    game = startGame();
    game->gotoShop();
    frames(2);
    ShopController* shop = liveShop(engine);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(press("ShopCanvas/Tabs/Special"));
    frames(1);
    ASSERT_TRUE(ui::pressButton(shop->entry(10)));
    for (int i = 0; i < 300 && shop->swapState != ShopController::Swap::None; ++i) frames(1);
    frames(1);
    seconds(1.1);  // both of the shop's requests failed without a network
    network.setReachable(true);

    ASSERT_TRUE(press("ShopCanvas/Buttons/WatchVideo"));
    EXPECT_EQ(ads->showing(), nullptr) << "no video yet: the press asks for one";
    seconds(1.1);
    ASSERT_TRUE(press("ShopCanvas/Buttons/WatchVideo"));
    ASSERT_NE(ads->showing(), nullptr) << "the button is not dead for the visit";
    EXPECT_EQ(kv().getInt("VC_0"), 0) << "nothing before the video has played";
    seconds(5.1);
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_EQ(kv().getInt("VC_0"), 1);
}

TEST_F(VideoButtons, ADialogKeepsTapsFromTheButtonsUnderIt) {
    game = startGame();
    seconds(1.1);  // the chance video has loaded
    for (const char* dialog : {"Canvas/Quit", "Canvas/NetworkDialog", "Canvas/NoAdsInfo"}) {
        SceneObject* d = engine.findAny(dialog);
        ASSERT_NE(d, nullptr) << dialog;
        d->setActive(true);
        tapOn(chance());
        EXPECT_EQ(ads->showing(), nullptr) << dialog << " lets a tap through to the chance button";
        EXPECT_TRUE(d->activeSelf()) << dialog;
        d->setActive(false);
    }
    tapOn(chance());
    EXPECT_NE(ads->showing(), nullptr) << "with no dialog the tap reaches it";
}

} // namespace
} // namespace rr::test
