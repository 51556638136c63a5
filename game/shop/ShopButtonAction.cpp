/*
 * Turns presses on the shop's buttons into saved values and a few controller fields. Selecting a
 * car stores its number, starts the preview swap and equips the car if it is owned; buying,
 * equipping and watching a video then act on the carNumber that the selection left in the
 * controller. The category handlers switch the lists, and the play and debug handlers end by
 * loading a scene or changing the balance.
 */
#include "game/shop/ShopButtonAction.h"

#include <charconv>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/names/SceneIndex.h"
#include "game/names/Values.h"
#include "game/shop/ShopAdManager.h"
#include "game/shop/ShopController.h"

namespace rr {

namespace {

constexpr int kDebugGemsSmall = 21;
constexpr int kDebugGemsLarge = 350;

void hideWhenShown(SceneObject* o) {
    if (o && o->activeSelf()) o->setActive(false);
}

// The car number an entry's name carries, or -1 when the name is not one.
int carFromName(const std::string& name) {
    // "7" gives 7. "10 (1)" parses as 10 but stops at the space, so ptr is not end and the result
    // is -1; an empty name fails in ec.
    int car = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, car);
    return ec == std::errc() && ptr == end && isCarNumber(car) ? car : -1;
}

} // namespace

ShopController* ShopButtonAction::controller() {
    // The result also stays in shop_, which openCategory and openSpecialCanvas read after
    // allCanvasHide has refreshed it.
    shop_ = shopLogicObject ? shopLogicObject->getComponent<ShopController>() : nullptr;
    return shop_;
}

KeyValueStore* ShopButtonAction::store() const { return engine().service<KeyValueStore>(); }

void ShopButtonAction::itemSelect() {
    ShopController* shop = controller();
    KeyValueStore* kv = store();
    const int car = carFromName(object().name());
    if (!shop || !kv || car < 0) return;
    if (carCategory(car) == CarCategory::Special) {
        // Special cars count from 0 here: car 10 uses badge key 0 and car 11 key 1. The badge is
        // cleared before the swap test below, so a tap during a swap still marks the car as seen.
        const std::string badgeKey = newCarBadgeKey(car - (kUniqueLimitNumber + 1));
        if (kv->getInt(badgeKey) == 0) {
            hideWhenShown(shop->entryParts(car).newCarBadge);
            kv->setInt(badgeKey, 1);
            kv->save();
        }
    }
    // While the preview swaps cars the tap is ignored, equipping included: carNumber still names
    // the car being swapped in, which need not be owned.
    if (shop->swapState != ShopController::Swap::None) return;
    // The index must be stored before the controller handles Swap::Select, because runSwap reads
    // the new selection from this key. Until then its selectNumber still names the old car, which
    // has to drive off.
    kv->setInt(Values::selectIndex, car);
    kv->save();
    shop->swapState = ShopController::Swap::Select;
    shop->carNumber = car;
    if (kv->getInt(unlockKey(car)) == kOwnedValue) {
        shop->equipSoundOn();
        shop->setEquipNumber(car);
        if (shop->playButton) shop->playButton->setActive(true);
        // The saved value is what counts: onUpdate reloads equipNumber from this key, so setting
        // the field alone would last only until the next frame.
        kv->setInt(Values::characterIndex, shop->carNumber);
        kv->save();
    } else {
        shop->selectSoundOn();
    }
}

void ShopButtonAction::itemPurchased() {
    ShopController* shop = controller();
    KeyValueStore* kv = store();
    if (!shop || !kv) return;
    const int car = shop->carNumber;
    // Only priced cars that are not owned yet can be bought: never charge twice for one car.
    if (car < 1 || car > kUniqueLimitNumber || isCarOwned(*kv, car)) return;
    // The check above keeps car between 1 and kUniqueLimitNumber, so it can index priceSet. A
    // balance equal to the price is enough: 60 gems against a price of 60 leave 0.
    const int balance = kv->getInt(Values::gem);
    const int price = priceSet[static_cast<std::size_t>(car)];
    if (balance < price) return;
    if (Analytics* analytics = engine().service<Analytics>(); analytics && networkReachable(engine()))
        analytics->logSpendVirtualCurrency(numberedKey(car <= kNormalLimitNumber ? "NOC_" : "SPC_", car), "GEM", price);
    shop->purchaseSoundOn();
    // Ownership, the reduced balance and the equipped car are all written before the one save, so
    // the save covers the purchase as a whole.
    kv->setInt(unlockKey(car), kOwnedValue);
    kv->setInt(Values::gem, balance - price);
    kv->setInt(Values::characterIndex, car);
    kv->save();
    shop->playPurchaseEffect(car);
    // The handler's own button hides itself. The car is now owned and equipped, so
    // buttonPriceLogic shows the play button in its place.
    object().setActive(false);
}

void ShopButtonAction::itemEquip() {
    ShopController* shop = controller();
    KeyValueStore* kv = store();
    if (!shop || !kv) return;
    shop->equipSoundOn();
    // Only the store changes here. The next onUpdate reads the number back into equipNumber, and
    // buttonPriceLogic then replaces the equip button with the play button.
    kv->setInt(Values::characterIndex, shop->carNumber);
    kv->save();
}

void ShopButtonAction::showRewardVideo() {
    ShopController* shop = controller();
    if (!shop) return;
    if (networkReachable(engine())) {
        auto* ads = shop->shopAds ? shop->shopAds->getComponent<ShopAdManager>() : nullptr;
        if (!ads) return;
        // Only cars 10 and 11 have a video; for another selected car the press has no effect.
        if (shop->carNumber == 10) ads->showRewardOne();
        if (shop->carNumber == 11) ads->showRewardTwo();
    } else if (shop->networkDialog && !shop->networkDialog->activeSelf()) {
        shop->networkDialog->setActive(true);
    }
}

// The bottom button stays: it belongs to the selected car, whichever list is open.
void ShopButtonAction::allCanvasHide() {
    ShopController* shop = controller();
    if (!shop) return;
    for (CarCategory c : {CarCategory::Normal, CarCategory::Unique, CarCategory::Special})
        hideWhenShown(shop->categoryList(c));
    shop->selectSoundOn();
}

void ShopButtonAction::openCategory(CarCategory category) {
    // Hiding comes first, since it would otherwise close the list just opened. It also plays the
    // select sound and refreshes shop_ for the next line.
    allCanvasHide();
    if (SceneObject* o = shop_ ? shop_->categoryList(category) : nullptr) o->setActive(true);
}

void ShopButtonAction::openNormalCanvas() { openCategory(CarCategory::Normal); }
void ShopButtonAction::openSportsCanvas() { openCategory(CarCategory::Unique); }

void ShopButtonAction::openSpecialCanvas() {
    openCategory(CarCategory::Special);
    if (shop_) hideWhenShown(shop_->tabs[2].badge);
    // drawBadges shows the tab badge until this key holds 1, so hiding the badge alone would last
    // only until the next frame.
    if (KeyValueStore* kv = store(); kv && kv->getInt(kSpecialCategoryClickKey) == 0) {
        kv->setInt(kSpecialCategoryClickKey, 1);
        kv->save();
    }
}

void ShopButtonAction::closeNetworkDialog() {
    // The dialog is the button's grandparent: button, box, dialog. Moving the button to another
    // depth would close the wrong object.
    SceneObject* box = object().parent();
    if (SceneObject* dialog = box ? box->parent() : nullptr) dialog->setActive(false);
}

void ShopButtonAction::playGameScene() {
    KeyValueStore* kv = store();
    if (kv && kv->getInt(Values::sound) == 0)
        if (auto* sound = object().getComponent<AudioSource>()) sound->play();
    // The button is disabled so that a second press cannot start the delayed scene change again
    // during the 1.5 seconds the sound has to play.
    if (auto* button = object().getComponent<ui::Button>()) button->setInteractable(false);
    startRoutine("startSound", startSound());
}

Routine ShopButtonAction::startSound() {
    co_await seconds(kPlayDelay);
    engine().loadScene(kLoadingScene);
}

void ShopButtonAction::gotoGameScene() { engine().loadScene(kLoadingScene); }

void ShopButtonAction::addGem21() {
    if (KeyValueStore* kv = store()) {
        kv->addInt(Values::gem, kDebugGemsSmall);
        kv->save();
    }
}

void ShopButtonAction::addGem350() {
    if (KeyValueStore* kv = store()) {
        kv->addInt(Values::gem, kDebugGemsLarge);
        kv->save();
    }
}

void ShopButtonAction::resetButton() {
    KeyValueStore* kv = store();
    if (!kv) return;
    kv->setInt(Values::gem, 0);
    // Car 0 loses its ownership here too; the reloaded shop's onStart grants it again.
    for (int n = 0; n < kShopCarCount; ++n) kv->setInt(unlockKey(n), 0);
    for (int j = 0; j < 2; ++j) {
        kv->setInt(newCarBadgeKey(j), 0);
        kv->setInt(videoCountKey(j), 0);
    }
    kv->setInt(kSpecialCategoryClickKey, 0);
    kv->save();
    // The new-car badges are only ever hidden by the frame drawing, never shown again, so cleared
    // keys need a fresh scene to take effect.
    engine().loadScene(kShopScene);
}

void ShopButtonAction::debugButtonUnlock() {
    KeyValueStore* kv = store();
    if (!kv) return;
    kv->setInt(videoCountKey(0), 0);
    kv->setInt(videoCountKey(1), 0);
    // Starts at 1 because onStart grants car 0 whenever the shop loads.
    for (int n = 1; n < kShopCarCount; ++n) {
        kv->setInt(unlockKey(n), kOwnedValue);
        kv->save();
    }
    engine().loadScene(kShopScene);
}

} // namespace rr
