// The shop's buttons pressed on the real scene: buying, equipping, tabs, leaving, debug buttons.
#include "engine/ui/Animation.h"
#include "game/scenes/ControllerLink.h"
#include "tests/shop/ShopFixture.h"

namespace rr::test {
namespace {

// The ring and every spark that flies out with it play their burst.
bool effectPlaying(SceneObject* entry) {
    SceneObject* fx = entry->findPath("PurchaseEffect");
    // A car entry without the effect object counts as not playing.
    if (!fx) return false;
    // The child count is part of the test, so an effect that lost a spark fails even if the
    // remaining ones play. An inactive effect stops the expression before its animation is looked
    // up.
    bool all = fx->activeSelf() && fx->getComponent<ui::Animation>()->isPlaying("Burst") && fx->childCount() == 4;
    for (int i = 0; i < fx->childCount(); ++i)
        all = all && fx->child(i)->getComponent<ui::Animation>()->isPlaying("Burst");
    return all;
}

TEST_F(ShopFixture, PurchaseNeedsTheWholePriceAndABalanceEqualToItLeavesZero) {
    set("Gem", 69);
    // Car 1 costs 70, so the test tries one gem short and then the exact price.
    ShopController& shop = openShop();
    tapCar(1);
    frames(1);  // shown in one frame, drawn by its balance in the next
    ASSERT_TRUE(purchaseShown());
    // The button accepts the press even when the balance is short; the refusal shows in the unlock
    // key and the gems staying as they were.
    EXPECT_TRUE(press(button("Purchase")));
    EXPECT_EQ(key("UNLOCK_C1"), 0);
    EXPECT_EQ(key("Gem"), 69);
    EXPECT_FALSE(at(button("Purchase"), "Shine")->activeSelf()) << "no affordable decoration";

    set("Gem", 70);
    // The button's look follows the balance on the next frame, so the shine is checked after one
    // has run.
    frames(1);
    EXPECT_TRUE(at(button("Purchase"), "Shine")->activeSelf());
    EXPECT_EQ(text(at(button("Purchase"), "Caption")), "UNLOCK");
    EXPECT_TRUE(press(button("Purchase")));
    // An owned car is stored as 10 under its unlock key, and a locked one reads 0. Buying also
    // equips the car, hence the CharacterIndex check below.
    EXPECT_EQ(key("UNLOCK_C1"), 10);
    EXPECT_EQ(key("Gem"), 0);
    EXPECT_EQ(key("CharacterIndex"), 1);
    EXPECT_TRUE(effectPlaying(entry(1)));
    EXPECT_FALSE(purchaseShown());
    // The new car is still being swapped in after the purchase, so the play button is checked once
    // that has ended.
    finishSwap();
    frames(1);
    EXPECT_TRUE(playShown());
    // The selected mark moves to the bought car, and car 0 falls back to the plain owned mark.
    EXPECT_EQ(sprite(part(1, "Status")), shop.selectImage);
    EXPECT_EQ(sprite(part(0, "Status")), shop.unlockImage);
    const auto lines = analyticsLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("NOC_1"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("spend_virtual_currency"), std::string::npos) << lines.back();
    // The button is gone once the car is owned: a second press cannot charge again.
    set("Gem", 500);
    EXPECT_FALSE(press(button("Purchase")));
    EXPECT_EQ(key("Gem"), 500);
}

TEST_F(ShopFixture, SelectingAnOwnedCarEquipsItAndATapDuringTheSwapIsIgnored) {
    set("UNLOCK_C1", 10);
    ShopController& shop = openShop();
    tapCar(2);  // locked: only looked at
    ASSERT_EQ(shop.swapState, ShopController::Swap::Wait);
    tapCar(1);  // owned, but the swap to car 2 is still running
    // SelectIndex holds the car being looked at and CharacterIndex the equipped one. Tapping a
    // locked car changes the first and leaves the second.
    EXPECT_EQ(key("SelectIndex"), 2);
    EXPECT_EQ(shop.carNumber, 2);
    EXPECT_EQ(key("CharacterIndex"), 0) << "the locked car being swapped in must not be equipped";
    // The same tap on car 1 that was ignored above must work once the swap is over.
    finishSwap();
    tapCar(1);
    EXPECT_EQ(key("SelectIndex"), 1);
    EXPECT_EQ(key("CharacterIndex"), 1);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(purchaseShown());
}

TEST_F(ShopFixture, EveryTabShowsItsListAndKeepsTheSelectedCarsBottomButton) {
    openShop();
    ASSERT_TRUE(playShown());
    ASSERT_TRUE(press(tab("Unique")));
    frames(1);
    EXPECT_TRUE(list("UniqueList")->activeSelf());
    EXPECT_FALSE(list("NormalList")->activeSelf());
    EXPECT_TRUE(playShown()) << "car 0 is still the one chosen";
    EXPECT_TRUE(press(tab("Special")));
    frames(1);
    EXPECT_TRUE(list("SpecialList")->activeSelf());
    // Opening the special tab is itself remembered, and that is what keeps the tab's badge hidden
    // on later visits.
    EXPECT_EQ(key("VVIP_CLICK"), 1);
    EXPECT_FALSE(tabBadge("Special")->activeSelf());
    EXPECT_TRUE(playShown());
    // Car 10 is unlocked by videos, so choosing it swaps the play button for the video button.
    tapCar(10);
    EXPECT_TRUE(videoShown());
    EXPECT_FALSE(playShown());
    EXPECT_TRUE(press(tab("Normal")));
    frames(1);
    EXPECT_TRUE(videoShown()) << "the chosen car's button, whichever list is open";
}

TEST_F(ShopFixture, SpecialBadgesAreStoredOnceAndStayHiddenOnLaterVisits) {
    openShop();
    press(tab("Special"));
    frames(1);
    ASSERT_TRUE(part(10, "NewBadge")->activeSelf());
    tapCar(10);
    EXPECT_EQ(key("VVIP_1"), 1);
    EXPECT_FALSE(part(10, "NewBadge")->activeSelf());
    EXPECT_TRUE(part(11, "NewBadge")->activeSelf());
    // Only a 0 is replaced: a later tap leaves the key alone.
    set("VVIP_1", 7);
    // A tap during a swap is ignored, so without this the next check would pass without testing
    // anything. The 7 stands out from the 1 that a first tap writes.
    finishSwap();
    tapCar(10);
    EXPECT_EQ(key("VVIP_1"), 7);
    set("VVIP_1", 1);
    // Loading the scene again rebuilds the badges from the saved keys, as a later visit would.
    engine.loadScene(kShopScene);
    frames(2);
    EXPECT_FALSE(part(10, "NewBadge")->activeSelf());
    EXPECT_FALSE(tabBadge("Special")->activeSelf()) << "the special tab was opened before";
}

TEST_F(ShopFixture, PlayChangesSceneOnceThroughTheLoadingScene) {
    openShop();
    EXPECT_TRUE(press(button("Play")));
    EXPECT_FALSE(press(button("Play"))) << "the first press makes the button non-interactive";
    int loads = 0, last = engine.sceneIndex();
    // Samples the scene index after every frame for 240 frames and counts arrivals at the loading
    // scene, so a second scene change queued by the second press would show up as another load.
    for (int i = 0; i < 60 * 4; ++i) {
        frames(1);
        if (engine.sceneIndex() != last) {
            last = engine.sceneIndex();
            if (last == kLoadingScene) ++loads;
            // Reads the engine's own frame counter, not the frames since the press.
            if (loads == 1 && engine.frameCount() < 80) ADD_FAILURE() << "left before 1.5 s";
        }
    }
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(engine.sceneIndex(), kGameScene);
}

TEST_F(ShopFixture, BackKeyGoesToTheGameAndTheGameShopButtonComesBack) {
    set("UNLOCK_C1", 10);
    set("CharacterIndex", 0);
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(press(at("Canvas/Shop")));
    frames(1);
    ASSERT_EQ(engine.sceneIndex(), kShopScene);
    EXPECT_EQ(engine.findAny("GameController"), nullptr);
    frames(1);
    tapCar(1);
    EXPECT_EQ(key("CharacterIndex"), 1);
    // The scene is checked after the press has had its frame and before the release has had one,
    // so the shop must leave on the key going down.
    engine.input().queueBackDown();
    frames(1);
    engine.input().queueBackUp();
    EXPECT_EQ(engine.sceneIndex(), kGameScene);
    frames(2);
    SceneObject* models = engine.findAny("CarParent");
    ASSERT_NE(models, nullptr);
    EXPECT_TRUE(models->child(1)->activeSelf()) << "the run starts with the equipped car";
    EXPECT_FALSE(models->child(0)->activeSelf());
}

TEST_F(ShopFixture, DebugButtonsShowOnlyInDebugAndChangeTheSavedData) {
    openShop();
    // The debug panel exists but is hidden, hence findAny. Turning the flag on is followed by a
    // fresh scene load before the panel is expected to show.
    EXPECT_FALSE(engine.findAny("ShopCanvas/Debug")->activeSelf());
    debug.on = true;
    engine.loadScene(kShopScene);
    frames(2);
    ASSERT_TRUE(engine.find("ShopCanvas/Debug"));
    EXPECT_TRUE(press("ShopCanvas/Debug/AddGems21"));
    EXPECT_TRUE(press("ShopCanvas/Debug/AddGems350"));
    // The balance starts at 0, so the two buttons give 21 + 350 = 371.
    EXPECT_EQ(key("Gem"), 371);
    EXPECT_TRUE(press("ShopCanvas/Debug/Video1"));
    EXPECT_EQ(key("VC_0"), 1);
    // The first press counted one video; the second unlocks car 10 and leaves the count at 1
    // instead of raising it to 2.
    EXPECT_TRUE(press("ShopCanvas/Debug/Video1"));
    EXPECT_EQ(key("UNLOCK_C10"), 10);
    EXPECT_EQ(key("VC_0"), 1);

    EXPECT_TRUE(press("ShopCanvas/Debug/UnlockAll"));
    frames(2);
    for (int car = 1; car < kShopCarCount; ++car) EXPECT_EQ(key(unlockKey(car)), 10) << car;
    EXPECT_EQ(key("VC_0"), 0);
    set("CharacterIndex", 7);
    set("VVIP_1", 1);
    set("VVIP_CLICK", 1);

    // The keys set just above, like the unlocks before them, are non-zero, so the zeros below can
    // only come from the reset.
    EXPECT_TRUE(press("ShopCanvas/Debug/Reset"));
    frames(2);
    EXPECT_EQ(key("Gem"), 0);
    EXPECT_EQ(key("UNLOCK_C0"), 10) << "car 0 is owned again once the shop restarts";
    for (int car = 1; car < kShopCarCount; ++car) EXPECT_EQ(key(unlockKey(car)), 0) << car;
    for (const char* k : {"VVIP_1", "VVIP_2", "VC_0", "VC_1", "VVIP_CLICK"}) EXPECT_EQ(key(k), 0) << k;
    EXPECT_EQ(key("CharacterIndex"), 7) << "kept";
    // The equipped car shows as equipped even though it is no longer owned.
    EXPECT_EQ(sprite(part(7, "Status")), shop()->selectImage);
    // The shop opens on the list holding the equipped car, here car 7, and not on the first tab.
    EXPECT_TRUE(list("UniqueList")->activeSelf());
}

} // namespace
} // namespace rr::test
