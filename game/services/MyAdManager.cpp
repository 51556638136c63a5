/*
 * Forwards the game's ad calls to the AdManager of the current game scene, looked up afresh for
 * each call, and holds the one static pointer through which the process reaches this object.
 * Waking claims that pointer and keeps the object across scene loads; starting then fills in the
 * ad identifiers from the configuration. When no AdManager is found, show and request calls do
 * nothing beyond their counters, queries answer false and a requested ad handle is null.
 */
#include "game/services/MyAdManager.h"

#include "engine/core/Engine.h"
#include "engine/services/ServicesConfig.h"
#include "game/services/AdManager.h"

namespace rr {

MyAdManager* MyAdManager::myAdManager = nullptr;
AdHandle MyAdManager::rewardBasedVideo, MyAdManager::interstitial, MyAdManager::bannerView,
    MyAdManager::doubleRewardVideo, MyAdManager::mainChanceRewarded;

void MyAdManager::onWake() {
    // A holder whose object is already due for destruction does not count, so a new manager can
    // take its place. Otherwise the newcomer destroys its own object, disables itself and returns
    // before it touches the static pointer.
    if (myAdManager && myAdManager != this && !myAdManager->object().destroyPending()) {
        engine().destroy(&object());
        setEnabled(false);
        return;
    }
    myAdManager = this;
    engine().keepOnLoad(&object());
}

void MyAdManager::onDestroy() {
    // A rejected duplicate is destroyed too, and it must not clear the pointer that belongs to the
    // surviving manager.
    if (myAdManager == this) myAdManager = nullptr;
}

std::string MyAdManager::rewardedUnit(const std::string& production) const {
    const AdService* ads = engine().service<AdService>();
    // The test identifier needs both debug mode and an ad service; if either is missing the
    // production one is returned.
    return isDebugMode && ads ? ads->testUnitId(AdKind::Rewarded) : production;
}

void MyAdManager::onStart() {
    const auto* config = engine().service<ServicesConfig>();
    // Without a configuration the identifiers are those of a default AdUnitIds.
    AdUnitIds ids = config ? config->ads : AdUnitIds{};
    rewardMainId = rewardedUnit(ids.rewardMain);
    rewardDieId = rewardedUnit(ids.rewardDie);
    rewardDoubleId = rewardedUnit(ids.rewardDouble);
    const AdService* ads = engine().service<AdService>();
    bannerId = isDebugMode && ads ? ads->testUnitId(AdKind::Banner) : ids.banner;
}

// The result must not be stored: the AdManager goes with its scene, while this object lives on.
AdManager* MyAdManager::live() const { return findAdManager(engine()); }

void MyAdManager::showBanner() {
    // Counted before the lookup, so calls made outside the game scene are included.
    ++showBannerRequests_;
    if (AdManager* a = live()) a->showBanner();
}

void MyAdManager::hideBanner() {
    ++hideBannerRequests_;
    if (AdManager* a = live()) a->hideBanner();
}

void MyAdManager::ShowInterstitial() {
    ++interstitialRequests_;
    if (AdManager* a = live()) a->ShowInterstitial();
}

void MyAdManager::ShowDoubleRewardAds() {
    ++doubleRewardRequests_;
    if (AdManager* a = live()) a->ShowDoubleRewardAds();
}

void MyAdManager::ShowMainChanceVideo() {
    if (AdManager* a = live()) a->ShowMainChanceVideo();
}

void MyAdManager::ShowReviveAd() {
    if (AdManager* a = live()) a->ShowReviveAd();
}

void MyAdManager::RequestAds() {
    if (AdManager* a = live()) a->RequestAds();
}

void MyAdManager::RequestDouble() {
    if (AdManager* a = live()) a->RequestDouble();
}

void MyAdManager::RequestRewardBasedVideo() {
    if (AdManager* a = live()) a->RequestRewardBasedVideo();
}

void MyAdManager::RequestInterstitial() {
    if (AdManager* a = live()) a->RequestInterstitial();
}

AdHandle MyAdManager::requestVideoAds(const std::string& appid, const std::string& target) {
    AdManager* a = live();
    return a ? a->requestVideoAds(appid, target) : nullptr;
}

void MyAdManager::retryFailedLoad(std::string_view target) {
    if (AdManager* a = live()) a->retryFailedLoad(target);
}

bool MyAdManager::isLoadedMainChance() {
    AdManager* a = live();
    return a && a->isLoadedMainChance();
}

bool MyAdManager::isLoadDieChance() {
    AdManager* a = live();
    return a && a->isLoadDieChance();
}

bool MyAdManager::isDoubleRewardVideo() {
    AdManager* a = live();
    return a && a->isDoubleRewardVideo();
}

bool MyAdManager::isLoadedInterstitial() {
    AdManager* a = live();
    return a && a->isLoadedInterstitial();
}

// A view of this manager's own slots ended: the identifier is set again and the slot emptied.
void MyAdManager::HandleMainChanceClosed() {
    const auto* config = engine().service<ServicesConfig>();
    rewardMainId = rewardedUnit(config ? config->ads.rewardMain : std::string());
    // The slot is static, so emptying it does so for the whole class, not just this instance.
    mainChanceRewarded.reset();
}

void MyAdManager::HandleRewardBasedVideoClosed() {
    const auto* config = engine().service<ServicesConfig>();
    rewardDieId = rewardedUnit(config ? config->ads.rewardDie : std::string());
    rewardBasedVideo.reset();
}

void MyAdManager::HandleDoubleClosed() {
    const auto* config = engine().service<ServicesConfig>();
    rewardDoubleId = rewardedUnit(config ? config->ads.rewardDouble : std::string());
    doubleRewardVideo.reset();
}

void MyAdManager::HandleOnAdClosed() {
    // Unlike the three handlers above, this one passes the event to the scene's manager and
    // changes no slot or identifier here.
    if (AdManager* a = live()) a->HandleOnAdClosed();
}

void MyAdManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine().log().write("ADS", "HandleRewardedAdFailedToLoad event received with message: " + message);
}

} // namespace rr
