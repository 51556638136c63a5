/*
 * Keeps a rewarded video requested for each of the shop's two special cars and turns a watched one
 * into saved progress. Starting the scene fills both slots, a button press shows a loaded video
 * through showReward, the earned handler writes the counter or the ownership, and the closed
 * handler requests the next video. The slots are static while the handlers capture one manager, so
 * the handlers have to be cleared before that manager goes away.
 */
#include "game/shop/ShopAdManager.h"

#include "engine/core/Engine.h"
#include "engine/services/Network.h"
#include "engine/services/ServicesConfig.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/AdManager.h"
#include "game/services/DebugMode.h"
#include "game/shop/Catalogue.h"
#include "game/shop/ShopController.h"

namespace rr {

AdHandle ShopAdManager::oneVideo;
AdHandle ShopAdManager::twoVideo;

namespace {

// The handlers are cleared before the handle is released, so an ad that something else still holds
// cannot call into a manager that is gone.
void forget(AdHandle& ad) {
    if (!ad) return;
    ad->onRewardEarned = nullptr;
    ad->onClosed = nullptr;
    ad->onFailedToLoad = nullptr;
    ad.reset();
}

} // namespace

void ShopAdManager::onStart() {
    const DebugMode* debugMode = engine().service<DebugMode>();
    const bool debug = debugMode && debugMode->on;
    AdService* service = engine().service<AdService>();
    if (debug) {
        engine().log().write("ADS", "디버그 모드입니다.");
        adUnitId = service ? service->testUnitId(AdKind::Rewarded) : std::string();
    } else if (const ServicesConfig* config = engine().service<ServicesConfig>()) {
        adUnitId = config->ads.rewardShop;
    }
    shop_ = shopLogic ? shopLogic->getComponent<ShopController>() : nullptr;
    // The static slots may still hold videos from an earlier shop scene, so they are emptied
    // before new requests fill them.
    forget(oneVideo);
    forget(twoVideo);
    oneVideo = createRewardAds(adUnitId, 0);
    twoVideo = createRewardAds(adUnitId, 1);
}

void ShopAdManager::onDestroy() {
    forget(oneVideo);
    forget(twoVideo);
    forget(retired_);
}

AdHandle ShopAdManager::createRewardAds(const std::string& adUnit, int number) {
    AdService* service = engine().service<AdService>();
    if (!service) {
        engine().log().write("ADS", "no ad service; the shop's videos are not requested");
        return nullptr;
    }
    AdHandle ad = service->createRewarded(adUnit);
    if (!ad) return nullptr;
    if (number == 0) {
        ad->onClosed = [this] { handleOneButtonAdsClosed(); };
        ad->onRewardEarned = [this](const AdReward& r) { handleOneButtonRewardEarn(r); };
    } else if (number == 1) {
        ad->onClosed = [this] { handleTwoButtonAdsClosed(); };
        ad->onRewardEarned = [this](const AdReward& r) { handleTwoButtonRewardEarn(r); };
    }
    if (number == 0 || number == 1) {
        // Cleared before load() below, so a failure reported during that call is not overwritten.
        loadFailed_[number] = false;
        ad->onFailedToLoad = [this, number](const std::string& message) {
            loadFailed_[number] = true;
            logRewardedLoadFailure(engine(), message);
        };
    }
    ad->load();
    return ad;
}

// A press while the video is still loading does nothing: only a request marked as failed is
// repeated. Without a network the dialog opens instead.
void ShopAdManager::showReward(const AdHandle& video, int number) {
    if (!shop_) return;
    if (networkReachable(engine())) {
        if (!video) return;
        if (video->isLoaded()) {
            video->show();
        } else if (loadFailed_[number]) {
            // A request that found no video is made again, so a later press can show one.
            loadFailed_[number] = false;
            video->load();
        }
    } else if (shop_->networkDialog && !shop_->networkDialog->activeSelf()) {
        shop_->networkDialog->setActive(true);
    }
}

void ShopAdManager::showRewardOne() { showReward(oneVideo, 0); }
void ShopAdManager::showRewardTwo() { showReward(twoVideo, 1); }
bool ShopAdManager::isLoadReward1() const { return oneVideo && oneVideo->isLoaded(); }
bool ShopAdManager::isLoadReward2() const { return twoVideo && twoVideo->isLoaded(); }

// One more watched video toward special car 10 + specialIndex; the last one unlocks it (the
// counter stays where it is). A counter already past its last value unlocks too, so a damaged
// save cannot lock the car away for good.
void ShopAdManager::rewardSpecialCar(int specialIndex) {
    KeyValueStore* store = engine().service<KeyValueStore>();
    if (!store) return;
    const int car = kUniqueLimitNumber + 1 + specialIndex;
    const std::string countKey = videoCountKey(specialIndex);
    const int v = store->getInt(countKey);
    // With two videos needed, a stored 0 fails the test 0 >= 1 and becomes 1; the next view finds
    // 1 >= 1 and unlocks the car. Ownership is written even when there is no controller to play
    // the effect.
    if (v >= kVideosToUnlock[static_cast<std::size_t>(specialIndex)] - 1) {
        if (shop_) shop_->playPurchaseEffect(car);
        store->setInt(unlockKey(car), kOwnedValue);
    } else {
        store->addInt(countKey, 1);
    }
    store->save();
}

void ShopAdManager::handleOneButtonRewardEarn(const AdReward&) { rewardSpecialCar(0); }
void ShopAdManager::handleTwoButtonRewardEarn(const AdReward&) { rewardSpecialCar(1); }
void ShopAdManager::testShot1() { rewardSpecialCar(0); }
void ShopAdManager::testShot2() { rewardSpecialCar(1); }

void ShopAdManager::handleOneButtonAdsClosed() {
    // This runs inside a handler that the closing ad itself holds. Moving the ad to retired_ keeps
    // that handler alive until it returns, whereas overwriting the slot directly could destroy it
    // while it runs.
    retired_ = std::move(oneVideo);
    oneVideo = createRewardAds(adUnitId, 0);
}

void ShopAdManager::handleTwoButtonAdsClosed() {
    retired_ = std::move(twoVideo);
    twoVideo = createRewardAds(adUnitId, 1);
}

} // namespace rr
