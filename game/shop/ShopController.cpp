/*
 * Redraws the shop from the saved data on every frame and moves the cars on the preview stand.
 * onStart loads the equipped car and the ownership table; onUpdate then refreshes badges, counters
 * and prices before the entries and bottom buttons that use the values just read, and advances the
 * swap last. During a swap, runSwap starts a routine and waits, and the routine sets swapState to
 * the next step when its car has arrived. selectNumber decides what is highlighted, while
 * carNumber is the car the button handlers act on.
 */
#include "game/shop/ShopController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/names/SceneIndex.h"
#include "game/names/Values.h"

namespace rr {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGray{0.55f, 0.55f, 0.6f, 1};
constexpr int kTargetFrameRate = 60;
constexpr const char* kUnlockLabel = "UNLOCK";

// Writes only on a change, so drawing every frame leaves settled objects alone. Null is accepted,
// which lets the callers pass scene parts that may be absent.
void setActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void setText(SceneObject* o, const std::string& s) {
    if (auto* t = o ? o->getComponent<ui::Text>() : nullptr) t->setText(s);
}

void setImage(SceneObject* o, const Image* sprite) {
    if (auto* img = o ? o->getComponent<ui::Image>() : nullptr) img->sprite = sprite;
}

// One object carries several sources, told apart by their position in the component list. With two
// sources, index 2 gives null and that sound stays silent.
AudioSource* sourceAt(SceneObject* o, int index) {
    if (!o) return nullptr;
    std::vector<AudioSource*> sources;
    o->getComponents(sources);
    return index < static_cast<int>(sources.size()) ? sources[static_cast<std::size_t>(index)] : nullptr;
}

// The analytics name of a car's catalogue entry: "NOC_" normal, "SPC_" unique, "UNIC_" special.
std::string catalogueEventName(int car) {
    switch (carCategory(car)) {
    case CarCategory::Normal: return numberedKey("NOC_", car);
    case CarCategory::Unique: return numberedKey("SPC_", car);
    case CarCategory::Special: return numberedKey("UNIC_", car);
    }
    return {};
}

} // namespace

void ShopController::playWhenSoundOn(AudioSource* sound) {
    // A stored 0 means sound is on; another value mutes it.
    if (sound && store_ && store_->getInt(Values::sound) == 0) sound->play();
}

void ShopController::selectSoundOn() { playWhenSoundOn(selectSound); }
void ShopController::equipSoundOn() { playWhenSoundOn(equipSound); }
void ShopController::purchaseSoundOn() { playWhenSoundOn(purchaseSound); }

SceneObject* ShopController::categoryList(CarCategory category) const {
    switch (category) {
    case CarCategory::Normal: return normalGroup;
    case CarCategory::Unique: return uniqueGroup;
    case CarCategory::Special: return specialGroup;
    }
    return nullptr;
}

const ShopEntryParts& ShopController::entryParts(int car) const {
    // One shared empty entry lets the method return a reference for a bad number too. Its parts
    // are null, which the drawing helpers ignore.
    static const ShopEntryParts none;
    return isCarNumber(car) ? entries[static_cast<std::size_t>(car)] : none;
}

// The preview object holds one car model per car number, in number order.
SceneObject* ShopController::previewCar(int car) const {
    return previewObject ? previewObject->child(validCarOr0(car)) : nullptr;
}

// A stored car number used as an index; a number that names no car (a damaged save) counts as car 0.
int ShopController::storedCar(std::string_view key) const {
    const int car = store_->getInt(key);
    if (!isCarNumber(car)) {
        engine().log().write("SHOP", std::string(key) + " holds " + std::to_string(car) + ", no car; car 0 is shown");
        return 0;
    }
    return car;
}

void ShopController::playPurchaseEffect(int car) {
    const ShopEntryParts& parts = entryParts(car);
    // The sparks depend on the main effect: an entry without purchaseEffect plays none of them.
    if (!parts.purchaseEffect) return;
    auto burst = [](SceneObject* o) {
        if (!o) return;
        o->setActive(true);
        if (auto* a = o->getComponent<ui::Animation>()) a->play("Burst");
    };
    burst(parts.purchaseEffect);
    for (SceneObject* spark : parts.sparks) burst(spark);
}

void ShopController::onStart() {
    store_ = engine().service<KeyValueStore>();
    // The drawing methods use store_ without testing it, so a shop with no store disables itself
    // before they are needed.
    if (!store_) {
        engine().log().write("SHOP", "no key-value store; the shop stays still");
        setEnabled(false);
        return;
    }
    // Car 0 cannot be bought, as itemPurchased refuses numbers below 1, and it is the fallback for
    // a damaged save. It therefore has to be owned before anything is drawn.
    store_->setInt(unlockKey(0), kOwnedValue);
    store_->save();

    music = sourceAt(musicObject, 0);
    purchaseSound = sourceAt(soundsObject, 0);
    equipSound = sourceAt(soundsObject, 1);
    selectSound = sourceAt(soundsObject, 2);
    startRoutine("musicController", musicController());

    adsCountSet[0] = store_->getInt(videoCountKey(0));
    adsCountSet[1] = store_->getInt(videoCountKey(1));
    unlocked.fill(0);

    setActive(purchaseButton, false);
    setActive(videoButton, false);
    setActive(playButton, true);

    const int equipped = storedCar(Values::characterIndex);
    equipNumber = equipped;
    gems = store_->getInt(Values::gem);
    targetCar = previewCar(equipped);
    if (targetCar) {
        targetCar->setActive(true);
        // Local zero is the resting place on the stand, the same one Swap::Done puts an arriving
        // car on.
        targetCar->transform().setLocalPosition({0, 0, 0});
    }
    // Selection and button target start on the equipped car, so the first frames offer the play
    // button.
    selectNumber = carNumber = equipped;

    setActive(categoryList(carCategory(equipped)), true);
    logCatalogue();
    engine().setTargetFrameRate(kTargetFrameRate);
}

void ShopController::logCatalogue() {
    // The loops that refresh ownership start at 1, so this entry keeps the value set here for as
    // long as the scene lives.
    unlocked[0] = kOwnedValue;
    Analytics* analytics = engine().service<Analytics>();
    const bool online = analytics && networkReachable(engine());
    for (int n = 1; n < kShopCarCount; ++n) {
        // The table is filled whether or not the events can be sent; only the logging depends on
        // the network.
        unlocked[static_cast<std::size_t>(n)] = store_->getInt(unlockKey(n));
        const int value = unlocked[static_cast<std::size_t>(n)];
        if (online) analytics->logEvent(catalogueEventName(n), value == 0 ? "LOCKED" : "UNLOCKED", value);
    }
    if (online) analytics->logEarnVirtualCurrency("GEM", store_->getInt(Values::gem));
}

Routine ShopController::musicController() {
    if (music) {
        if (store_->getInt(Values::sound) == 0) {
            // Testing isPlaying first keeps music that is already running from starting over.
            if (!music->isPlaying()) music->play();
        } else if (music->isPlaying()) {
            music->stop();
        }
    }
    co_await seconds(1);
}

void ShopController::onUpdate() {
    if (engine().input().backPressed()) engine().loadScene(kGameScene);
    drawBadges();
    drawSpecialCounters();
    // Refreshes gems and the ownership of the priced cars, so it has to run before the gem text,
    // the entries and the purchase button are drawn.
    drawPrices();
    setText(currentGem, std::to_string(gems));
    equipNumber = store_->getInt(Values::characterIndex);
    itemSpriteStatusLogic();
    buttonPriceLogic();
    runSwap();
}

void ShopController::drawBadges() {
    // The badge shows until openSpecialCanvas stores 1 under this key.
    setActive(tabs[2].badge, store_->getInt(kSpecialCategoryClickKey) != 1);
    for (int j = 0; j < 2; ++j)
        if (store_->getInt(newCarBadgeKey(j)) == 1) setActive(entryParts(10 + j).newCarBadge, false);
    for (int car : {10, 11})
        if (store_->getInt(unlockKey(car)) == kOwnedValue) setActive(entryParts(car).videoHint, false);
}

void ShopController::drawSpecialCounters() {
    adsCountSet[0] = store_->getInt(videoCountKey(0));
    adsCountSet[1] = store_->getInt(videoCountKey(1));
    for (int m = 0; m < 2; ++m) {
        const ShopEntryParts& parts = entryParts(10 + m);
        if (store_->getInt(unlockKey(10 + m)) == kOwnedValue)
            for (SceneObject* o : {parts.videoCount, parts.videosNeeded, parts.videoIcon}) setActive(o, false);
        const int count = adsCountSet[static_cast<std::size_t>(m)];
        // Car 10 shows counts up to 2 and car 11 up to 3. A larger stored count leaves the text as
        // it was.
        if ((m == 0 && count < 3) || (m == 1 && count <= 3)) setText(parts.videoCount, std::to_string(count));
    }
}

void ShopController::drawPrices() {
    gems = store_->getInt(Values::gem);
    int affordableNormal = 0, affordableUnique = 0;
    // Stops at the last priced car: priceSet has no element for cars 10 and 11, which are unlocked
    // by videos.
    for (int n = 1; n <= kUniqueLimitNumber; ++n) {
        const auto i = static_cast<std::size_t>(n);
        unlocked[i] = store_->getInt(unlockKey(n));
        const ShopEntryParts& parts = entryParts(n);
        if (unlocked[i] == 0) {
            // With 50 gems and two locked normal cars at 40 and 60, only the first is white and
            // marked. It brings affordableNormal to 1, which lights the normal tab's badge below.
            const bool affordable = gems >= priceSet[i];
            setText(parts.price, std::to_string(priceSet[i]));
            if (auto* t = parts.price ? parts.price->getComponent<ui::Text>() : nullptr)
                t->color = affordable ? kWhite : kGray;
            setActive(parts.affordableMarker, affordable);
            if (affordable) ++(carCategory(n) == CarCategory::Normal ? affordableNormal : affordableUnique);
        } else {
            setActive(parts.affordableMarker, false);
            setActive(parts.priceTag, false);
            setActive(parts.price, false);
        }
    }
    // A tab's badge means that at least one locked car in its list can be paid for now; it goes
    // out when the balance drops or the last such car is bought.
    setActive(tabs[0].badge, affordableNormal > 0);
    setActive(tabs[1].badge, affordableUnique > 0);
}

void ShopController::itemSpriteStatusLogic() {
    for (int n = 0; n < kShopCarCount; ++n) {
        const ShopEntryParts& parts = entryParts(n);
        if (!parts.entry) continue;
        setActive(parts.highlight, n == selectNumber);
        const bool owned = unlocked[static_cast<std::size_t>(n)] == kOwnedValue;
        // The equipped car is drawn as owned whatever the table says. For the status icon,
        // equipped comes before owned and owned before locked: with car 3 equipped and car 5 also
        // owned, 3 gets selectImage and 5 unlockImage.
        const bool shownOwned = n == equipNumber || owned;
        setImage(parts.picture, shownOwned ? carUnlockedSprite[static_cast<std::size_t>(n)]
                                           : carLockedSprite[static_cast<std::size_t>(n)]);
        setImage(parts.statusIcon, n == equipNumber ? selectImage : owned ? unlockImage : lockImage);
        setImage(parts.entry, buttonImage[shownOwned ? 0 : 1]);
    }
}

void ShopController::buttonPriceLogic() {
    // Unlike drawPrices, this also rereads cars 10 and 11. The entries were drawn earlier in the
    // frame, so a video unlock reaches the buttons first and the list entry one frame later.
    for (int n = 1; n < kShopCarCount; ++n) unlocked[static_cast<std::size_t>(n)] = store_->getInt(unlockKey(n));
    const int selected = validCarOr0(selectNumber);
    if (unlocked[static_cast<std::size_t>(selected)] == kOwnedValue) {
        // The highlighted car chooses the branch, but play or equip depends on carNumber, the car
        // those handlers act on.
        setActive(playButton, equipNumber == carNumber);
        setActive(equipButton, equipNumber != carNumber);
        setActive(purchaseButton, false);
        setActive(videoButton, false);
    } else if (carCategory(selected) == CarCategory::Special) {
        setActive(purchaseButton, false);
        setActive(videoButton, true);
        setActive(playButton, false);
        setActive(equipButton, false);
    } else {
        // The frame that switches the button on does nothing else to it. Tint, caption, animation
        // and shine are set from the next frame on, and then again on every frame, so they follow
        // the balance.
        if (purchaseButton && !purchaseButton->activeSelf()) {
            purchaseButton->setActive(true);
        } else if (purchaseButton) {
            const bool affordable = gems >= priceSet[static_cast<std::size_t>(selected)];
            const Color tint = affordable ? kWhite : kGray;
            if (auto* img = purchaseButton->getComponent<ui::Image>()) img->color = tint;
            if (auto* t = purchaseCaption ? purchaseCaption->getComponent<ui::Text>() : nullptr) {
                t->color = tint;
                t->setText(kUnlockLabel);
            }
            if (auto* anim = purchaseButton->getComponent<ui::Animation>()) anim->setEnabled(affordable);
            setActive(purchaseShine, affordable);
        }
        setActive(playButton, false);
        setActive(equipButton, false);
        setActive(videoButton, false);
    }
}

void ShopController::previewProductRotate() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at -50 degrees per
    // second, a 0.02 s frame turns the stand by -1 degree.
    if (previewObject)
        previewObject->transform().rotate({0, kPreviewTurn * static_cast<float>(engine().deltaTime()), 0}, Space::Self);
}

void ShopController::runSwap() {
    switch (swapState) {
    case Swap::None:
        previewProductRotate();
        break;
    case Swap::Select:
        // selectNumber still names the old car at this point, so the car that drives off must be
        // taken before the stored selection replaces it below.
        targetCar = previewCar(selectNumber);
        if (previewObject) previewObject->transform().setLocalRotation({});
        // Wait is set before the routine starts. With no target car the routine has nothing to
        // wait for, and the NewCarCome it sets must not be overwritten.
        swapState = Swap::Wait;
        startRoutine("goneCoroutine", goneCoroutine());
        // Highlight and buttons move to the new car from the next frame, while the old one is
        // still leaving.
        selectNumber = storedCar(Values::selectIndex);
        break;
    case Swap::NewCarCome:
        selectNumber = storedCar(Values::selectIndex);
        targetCar = previewCar(selectNumber);
        // The car is only switched on, not placed: one that left earlier comes in from where
        // goneCoroutine parked it.
        if (targetCar) targetCar->setActive(true);
        swapState = Swap::Wait;
        startRoutine("selectCarCome", selectCarCome());
        break;
    case Swap::Done:
        // The arrival loop stops at or just past kArriveX, so the car is put exactly on its
        // resting place before the idle turn resumes.
        if (targetCar) targetCar->transform().setLocalPosition({0, 0, 0});
        if (previewObject) previewObject->transform().setLocalRotation({});
        swapState = Swap::None;
        break;
    case Swap::Wait:
    case Swap::CarGone:
        break;
    }
}

Routine ShopController::goneCoroutine() {
    // The test uses world x and may be overshot. From 0 with a frame time of 0.03 s each step is 9
    // units, so the car passes 9, 18 and 27 and stops at 36. Without a car the loop ends at once
    // and the swap goes on.
    while (targetCar && targetCar->transform().position().x < kGoneX) {
        targetCar->transform().translate({kSwapSpeed * static_cast<float>(engine().deltaTime()), 0, 0}, Space::World);
        co_await seconds(kSwapStep);
    }
    // Nothing suspends between here and the end, so runSwap cannot see the new state before the
    // old car is hidden and parked. Parking comes first in effect even when the same car was
    // selected again and has to return.
    swapState = Swap::NewCarCome;
    if (targetCar) {
        targetCar->setActive(false);
        targetCar->transform().setLocalPosition({kComeFromX, 0, 0});
    }
}

Routine ShopController::selectCarCome() {
    // With steps of 9 units and local and world x equal, a car starting at -20 passes -11 and
    // stops at -2, the first position not below -3.
    while (targetCar && targetCar->transform().position().x < kArriveX) {
        targetCar->transform().translate({kSwapSpeed * static_cast<float>(engine().deltaTime()), 0, 0}, Space::World);
        co_await seconds(kSwapStep);
    }
    swapState = Swap::Done;
}

ShopController* liveShop(const Engine& engine) {
    const SceneHandles* handles = engine.service<SceneHandles>();
    SceneObject* o = handles ? engine.resolve(handles->shopLogic) : nullptr;
    // An object already marked for destruction counts as no shop, so callers do not get a
    // controller that is about to disappear.
    return o && !o->destroyPending() ? o->getComponent<ShopController>() : nullptr;
}

} // namespace rr
