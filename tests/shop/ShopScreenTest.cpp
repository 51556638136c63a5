// The shop screen drawn from the saved data: a fresh store, prices and affordability, the preview.
#include "engine/ui/RectTransform.h"
#include "game/shop/Catalogue.h"
#include "tests/shop/ShopFixture.h"

namespace rr::test {
namespace {

// Opens the shop on chosen saved values and checks what the entries, tabs, preview and bottom
// buttons show for them. Values go in through set() before openShop(), or later with one more
// frame run before the widgets are looked at. Taps go through tapCar(), which leaves the swap
// under way, and finishSwap(), which brings the preview to rest. The cheapest-car test opens no
// shop and asks the store directly.
constexpr Color kWhite{1, 1, 1, 1};

TEST_F(ShopFixture, AFreshStoreOpensOnCarZeroOwnedEquippedAndHighlighted) {
    ShopController& shop = openShop();
    EXPECT_EQ(key("UNLOCK_C0"), 10);
    EXPECT_EQ(shop.equipNumber, 0);
    EXPECT_EQ(shop.selectNumber, 0);
    EXPECT_TRUE(list("NormalList")->activeSelf());
    EXPECT_FALSE(list("UniqueList")->activeSelf());
    // Car 0 is the one exception in each of these three checks: highlighted, marked as equipped
    // and shown with its owned picture.
    for (int car = 0; car < kShopCarCount; ++car) {
        EXPECT_EQ(part(car, "Highlight")->activeSelf(), car == 0) << car;
        EXPECT_EQ(sprite(part(car, "Status")), car == 0 ? shop.selectImage : shop.lockImage) << car;
        EXPECT_EQ(sprite(part(car, "Picture")),
                  car == 0 ? shop.carUnlockedSprite[0] : shop.carLockedSprite[static_cast<std::size_t>(car)]);
    }
    // Cars 1 to 9 carry a price in gems, and a balance of 0 reaches none of them. One colour
    // channel is enough to tell the gray from white.
    for (int car = 1; car <= 9; ++car) {
        SceneObject* price = part(car, "PriceRow/Price");
        EXPECT_EQ(text(price), std::to_string(kCarPrices[static_cast<std::size_t>(car)]));
        EXPECT_NE(textColor(price).r, kWhite.r) << "gray while unaffordable: car " << car;
        EXPECT_FALSE(part(car, "Affordable")->activeSelf());
    }
    // Cars 10 and 11 show a count of watched videos where the others show a price.
    for (int car : {10, 11}) EXPECT_EQ(text(part(car, "PriceRow/Count")), "0");
    EXPECT_EQ(text(engine.findAny("ShopCanvas/Gem/Balance")), "0");
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(purchaseShown());
    EXPECT_FALSE(videoShown());
    EXPECT_FALSE(tabBadge("Normal")->activeSelf());
    EXPECT_TRUE(tabBadge("Special")->activeSelf()) << "the special tab has not been opened yet";
    // Only the equipped car stands on the preview.
    for (int car = 0; car < kShopCarCount; ++car) EXPECT_EQ(shop.previewCar(car)->activeSelf(), car == 0);
    // Every car's pictures come from its model: owned and locked differ, and no two cars share one.
    for (int car = 0; car < kShopCarCount; ++car) {
        // An assertion, because the next check reads through the pointer.
        ASSERT_NE(shop.carUnlockedSprite[static_cast<std::size_t>(car)], nullptr);
        EXPECT_NE(shop.carUnlockedSprite[static_cast<std::size_t>(car)]->rgba,
                  shop.carLockedSprite[static_cast<std::size_t>(car)]->rgba);
        // The picture data is compared rather than the pointers, since two image objects could
        // hold the same picture. Each car is held against the one before it, so car 0 has no
        // partner.
        if (car > 0) {
            EXPECT_NE(shop.carUnlockedSprite[static_cast<std::size_t>(car)]->rgba,
                      shop.carUnlockedSprite[static_cast<std::size_t>(car - 1)]->rgba);
        }
    }
    const auto lines = analyticsLines();
    // True when some line contains the text; the order of the events is not checked.
    auto logged = [&](const std::string& part) {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("\"NOC_1\",\"params\":{\"LOCKED\":0}"));
    EXPECT_TRUE(logged("\"SPC_5\""));
    EXPECT_TRUE(logged("\"UNIC_11\""));
}

TEST_F(ShopFixture, PricesTurnWhiteAndMarkersShowFromExactlyThePrice) {
    set("Gem", 200);
    ShopController& shop = openShop();
    auto affordable = [&](int car) { return part(car, "Affordable")->activeSelf(); };
    // Car 5 (200) is affordable before car 4 (210); a balance equal to the price counts.
    EXPECT_TRUE(affordable(5));
    EXPECT_FALSE(affordable(4));
    EXPECT_EQ(textColor(part(5, "PriceRow/Price")).g, kWhite.g);
    // The badge of this tab hangs on car 5 here: on at 200 gems, off at 199.
    EXPECT_TRUE(tabBadge("Unique")->activeSelf());
    set("Gem", 199);
    // The shop stays open; one frame is enough for it to follow a balance changed in the store.
    frames(1);
    EXPECT_FALSE(affordable(5));
    EXPECT_FALSE(tabBadge("Unique")->activeSelf());
    EXPECT_TRUE(tabBadge("Normal")->activeSelf()) << "cars 1 to 3 are still affordable";
    // An owned car hides its price and marker.
    set("UNLOCK_C1", 10);
    frames(1);
    EXPECT_FALSE(affordable(1));
    EXPECT_FALSE(part(1, "PriceRow/Price")->activeSelf());
    // Owned but not equipped, since car 0 still is, so this is the third status picture beside the
    // lock and the equipped mark.
    EXPECT_EQ(sprite(part(1, "Status")), shop.unlockImage);
    EXPECT_EQ(text(engine.findAny("ShopCanvas/Gem/Balance")), "199");
}

TEST_F(ShopFixture, CheapestAffordableCarNotOwned) {
    // -1 means no car qualifies. The choice goes by price, not by number: with 1 to 3 owned, 200
    // gems give car 5, because car 4 costs 210. With cars 1 to 9 owned even 5000 gems give -1, as
    // cars 10 and 11 are not for sale.
    struct Case {
        int gems;
        std::vector<int> owned;
        int expected;
    } cases[] = {{0, {}, -1}, {69, {}, -1}, {70, {}, 1}, {200, {1, 2, 3}, 5}, {210, {1, 2, 3, 5}, 4},
                 {5000, {1, 2, 3, 4, 5, 6, 7, 8, 9}, -1}};
    for (const Case& c : cases) {
        // The cases share one store, so the cars owned in the case before are cleared first.
        for (int car = 1; car <= 11; ++car) set(unlockKey(car), 0);
        for (int car : c.owned) set(unlockKey(car), 10);
        set("Gem", c.gems);
        EXPECT_EQ(cheapestAffordableCar(*store), c.expected) << c.gems << " gems";
    }
}

TEST_F(ShopFixture, SelectingACarSwapsThePreviewAndTheSameCarSwapsToo) {
    ShopController& shop = openShop();
    tapCar(3);
    // The selection is stored while the swap is still running, not at its end.
    EXPECT_EQ(key("SelectIndex"), 3);
    EXPECT_EQ(shop.swapState, ShopController::Swap::Wait);
    EXPECT_TRUE(shop.previewCar(0)->activeSelf()) << "the old car drives off first";
    finishSwap();
    EXPECT_FALSE(shop.previewCar(0)->activeSelf());
    EXPECT_TRUE(shop.previewCar(3)->activeSelf());
    EXPECT_EQ(shop.previewCar(3)->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(part(3, "Highlight")->activeSelf());
    // The purchase button comes with a locked car even though no gems were set in this test.
    EXPECT_TRUE(purchaseShown());
    EXPECT_EQ(key("CharacterIndex"), 0) << "a locked car is only looked at";
    // The car already shown still leaves and comes back.
    tapCar(3);
    // Car 3 is active both before and after this swap, so only a look at each frame in between can
    // show that it left. That is why finishSwap() is not used here.
    bool wentAway = false;
    for (int i = 0; i < 300 && shop.swapState != ShopController::Swap::None; ++i) {
        frames(1);
        wentAway = wentAway || !shop.previewCar(3)->activeSelf();
    }
    EXPECT_TRUE(wentAway);
    EXPECT_TRUE(shop.previewCar(3)->activeSelf());
}

TEST_F(ShopFixture, AStoredCarNumberThatNamesNoCarOpensOnCarZero) {
    set("CharacterIndex", 99);
    set("SelectIndex", -4);
    ShopController& shop = openShop();
    EXPECT_EQ(shop.selectNumber, 0);
    EXPECT_TRUE(shop.previewCar(0)->activeSelf());
    // Swapping away from the fallback car shows that the shop works with a real car number and
    // does not merely draw car 0.
    tapCar(2);
    finishSwap();
    EXPECT_TRUE(shop.previewCar(2)->activeSelf());
}

TEST_F(ShopFixture, ASavedCarNumberThatNamesNoCarShowsPlayAndTheEquippedMarkOnCarZero) {
    // One number below the range, the first one past car 11, and the smallest int. The last is
    // written as a difference because 2147483648 does not fit an int.
    for (const int saved : {-4, 12, -2147483647 - 1}) {
        SCOPED_TRACE(saved);
        set("CharacterIndex", saved);
        // Loads the scene anew on each pass, so each saved number meets a fresh start.
        ShopController& shop = openShop();
        EXPECT_EQ(shop.equipNumber, 0);
        EXPECT_TRUE(playShown());
        EXPECT_FALSE(purchaseShown());
        EXPECT_EQ(sprite(part(0, "Status")), shop.selectImage) << "car 0 carries the equipped mark";
    }
}

TEST_F(ShopFixture, BottomButtonCaptionsKeepClearOfTheirIcons) {
    openShop();
    for (SceneObject* bottom : {button("WatchVideo"), button("Play"), button("Equip")}) {
        SCOPED_TRACE(bottom->name());
        const ui::UiRect icon = at(bottom, "Icon")->getComponent<ui::RectTransform>()->rect();
        SceneObject* caption = at(bottom, "Caption");
        const ui::UiRect box = caption->getComponent<ui::RectTransform>()->rect();
        const auto* text = caption->getComponent<ui::Text>();
        // The sums below hold for centred text only.
        ASSERT_EQ(text->hAlign, ui::HAlign::Centre);
        const float width = text->preferredSize(rt.font).x;
        // A caption without width would pass the distance checks without proving anything.
        ASSERT_GT(width, 0);
        // The edges of the letters, not of the box, which may be wider. Text 120 wide in a box
        // centred at 200 runs from 140 to 260, so the icon must end by 120 and the button reach at
        // least 290.
        const float left = box.centre().x - width / 2, right = box.centre().x + width / 2;
        EXPECT_GE(left - icon.x1, 20) << "the caption's first letter against the icon";
        EXPECT_LE(right, bottom->getComponent<ui::RectTransform>()->rect().x1 - 30) << "and inside the button";
    }
}

} // namespace
} // namespace rr::test
