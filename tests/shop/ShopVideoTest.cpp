// The special cars' rewarded videos through the ad service: counters, unlocks, new requests.
#include "engine/ui/Animation.h"
#include "game/shop/ShopAdManager.h"
#include "tests/shop/ShopFixture.h"

namespace rr::test {
namespace {

// Plays the rewarded videos of cars 10 and 11 from the button press to the stored result. watch()
// selects the car, presses the button, ends the video through the fake ad service and runs a
// frame; the tests then read the counters, the unlock keys and the list of ads made. That list
// starts with the two videos requested when the shop opens and grows with each view. The shop must
// be open before watch() or manager() is used.
struct ShopVideoTest : ShopFixture {
    ShopAdManager& manager() { return *engine.findAny("ShopAdManager")->getComponent<ShopAdManager>(); }

    // Opens the special list on the car and watches one video to the end (or closes it early).
    void watch(int car, bool toTheEnd = true) {
        // A car already selected is not tapped again, since that would start another swap.
        if (shop()->carNumber != car) {
            press(tab("Special"));
            frames(1);
            tapCar(car);
            finishSwap();
            frames(1);
        }
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(videoShown());
        ASSERT_TRUE(press(button("WatchVideo")));
        ASSERT_TRUE(ads.finish(toTheEnd)) << "no video on screen";
        frames(1);
    }
    bool effectStarted(int car) {
        return part(car, "PurchaseEffect")->getComponent<ui::Animation>()->isPlaying("Burst");
    }
};

TEST_F(ShopVideoTest, BothVideosAreRequestedForTheShopPlacementAtStart) {
    openShop();
    ASSERT_EQ(ads.made.size(), 2u);
    for (const auto& ad : ads.made) {
        EXPECT_EQ(ad->unitId(), "shop/0000000001");
        EXPECT_EQ(ad->loads, 1);
        EXPECT_TRUE(ad->onRewardEarned && ad->onClosed);
    }
    EXPECT_TRUE(manager().isLoadReward1());
    EXPECT_TRUE(manager().isLoadReward2());
}

TEST_F(ShopVideoTest, CarTenUnlocksOnTheSecondRewardAndItsCounterStaysAtOne) {
    openShop();
    watch(10);
    EXPECT_EQ(key("VC_0"), 1);
    EXPECT_EQ(key("UNLOCK_C10"), 0);
    EXPECT_EQ(text(part(10, "PriceRow/Count")), "1");
    EXPECT_EQ(ads.made.size(), 3u) << "a fresh video after every view";
    watch(10);
    EXPECT_EQ(key("UNLOCK_C10"), 10);
    // The second reward unlocks the car instead of counting, so the counter stays at 1.
    EXPECT_EQ(key("VC_0"), 1);
    EXPECT_TRUE(effectStarted(10));
    frames(1);
    EXPECT_FALSE(part(10, "PriceRow/Count")->activeSelf());
    EXPECT_FALSE(part(10, "VideoHint")->activeSelf());
    EXPECT_FALSE(videoShown());
    EXPECT_EQ(key("CharacterIndex"), 0) << "unlocked, not equipped";
    // Right away the car offers to be driven: one press equips it, then PLAY is there.
    ASSERT_TRUE(button("Equip")->activeSelf());
    EXPECT_FALSE(playShown());
    ASSERT_TRUE(press(button("Equip")));
    EXPECT_EQ(key("CharacterIndex"), 10);
    frames(1);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(button("Equip")->activeSelf());
}

TEST_F(ShopVideoTest, CarElevenUnlocksOnTheThirdRewardAndItsCounterStaysAtTwo) {
    openShop();
    watch(11);
    EXPECT_EQ(key("VC_1"), 1);
    watch(11);
    EXPECT_EQ(key("VC_1"), 2);
    EXPECT_EQ(key("UNLOCK_C11"), 0);
    watch(11);
    EXPECT_EQ(key("UNLOCK_C11"), 10);
    // The counter went 1, 2 and stayed there, as the third reward became the unlock. Car 10's
    // counter is separate and still 0.
    EXPECT_EQ(key("VC_1"), 2);
    EXPECT_EQ(key("VC_0"), 0);
}

TEST_F(ShopVideoTest, AVideoClosedEarlyGrantsNothingButANewVideoIsRequested) {
    openShop();
    watch(10, false);
    EXPECT_EQ(key("VC_0"), 0);
    // Two from the start and one to replace the closed video.
    EXPECT_EQ(ads.made.size(), 3u);
    EXPECT_TRUE(manager().isLoadReward1());
    // A video that has not loaded is not shown; nothing happens.
    ads.made.back()->destroy();
    EXPECT_TRUE(press(button("WatchVideo")));
    EXPECT_EQ(ads.showing(), nullptr);
}

TEST_F(ShopVideoTest, ARewardForAnUnlockedCarPlaysTheEffectAndStoresTheCarAgain) {
    set("UNLOCK_C10", 10);
    set("VC_0", 1);
    openShop();
    // Called directly, because the shop hides the video button for an unlocked car.
    manager().handleOneButtonRewardEarn(AdReward{"car", 1});
    EXPECT_EQ(key("UNLOCK_C10"), 10);
    EXPECT_EQ(key("VC_0"), 1);
    EXPECT_TRUE(effectStarted(10));
}

TEST_F(ShopVideoTest, WithoutNetworkTheDialogShowsInsteadAndItsCloseButtonHidesIt) {
    openShop();
    // The network goes only after the shop has requested its videos, so the dialog is not due to a
    // missing request.
    network.setReachable(false);
    press(tab("Special"));
    frames(1);
    tapCar(10);
    finishSwap();
    frames(1);
    ASSERT_TRUE(press(button("WatchVideo")));
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_TRUE(shop()->networkDialog->activeSelf());
    EXPECT_TRUE(press("ShopCanvas/NetworkDialog/Dialog/Close"));
    EXPECT_FALSE(shop()->networkDialog->activeSelf());
}

TEST_F(ShopVideoTest, DebugModeUsesTheTestIdentifierAndLeavingTheShopDetachesTheVideos) {
    // Must be set before the shop opens, because the videos get their identifier when they are
    // made at the start.
    debug.on = true;
    openShop();
    ASSERT_EQ(ads.made.size(), 2u);
    EXPECT_EQ(ads.made[0]->unitId(), "test/rewarded");
    engine.loadScene(kGameScene);
    frames(1);
    // The fake service still holds the ad objects after the scene change, so their handlers can be
    // looked at.
    EXPECT_FALSE(ads.made[0]->onRewardEarned) << "no handler may reach the shop that is gone";
    EXPECT_FALSE(ads.made[1]->onClosed);
}

} // namespace
} // namespace rr::test
