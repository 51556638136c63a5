#include "game/services/AdManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/ServicesConfig.h"

namespace rr {

AdManager* findAdManager(const Engine& engine) {
    SceneObject* o = engine.find(kAdManagerObject);
    return o ? o->getComponent<AdManager>() : nullptr;
}

void logRewardedLoadFailure(Engine& engine, const std::string& message) {
    engine.log().write("ADS", "HandleRewardedAdFailedToLoad event received with message: " + message);
}

AdService* AdManager::service() const { return engine().service<AdService>(); }

bool AdManager::debug() const {
    const AdRewards* r = engine().resolve(rewards);
    return r && r->adsInDebugMode();
}

std::string AdManager::unitFor(const std::string& production, AdKind kind) const {
    AdService* ads = service();
    if (debug() && ads) return ads->testUnitId(kind);
    return production;
}

namespace {
const AdUnitIds& unitIds(const Engine& e) {
    static const AdUnitIds none;
    const auto* config = e.service<ServicesConfig>();
    return config ? config->ads : none;
}
} // namespace

void AdManager::onStart() {
    const AdUnitIds& ids = unitIds(engine());
    rewardMainId = unitFor(ids.rewardMain, AdKind::Rewarded);
    mainChanceRewarded = requestVideoAds(rewardMainId, "MAIN_CHANCE");
    rewardDieId = unitFor(ids.rewardDie, AdKind::Rewarded);
    rewardBasedVideo = requestVideoAds(rewardDieId, "DIE_CHANCE");
    // The clear screen's double button needs a loaded video, so it is requested here as well.
    RequestDouble();
    RequestInterstitial();
    RequestBanner();
    if (bannerView) bannerView->hide();
}

void AdManager::onDestroy() {
    // The banner belongs to the game screen; it does not stay up over another scene.
    if (bannerView) bannerView->hide();
    if (interstitial) interstitial->destroy();
}

AdHandle AdManager::requestVideoAds(const std::string& appid, std::string_view target) {
    AdService* ads = service();
    if (!ads) return nullptr;
    AdHandle ad = ads->createRewarded(appid);
    if (target == "DOUBLE") {
        ad->onRewardEarned = [this](const AdReward& r) { HandleDoubleRewarded(r); };
        ad->onClosed = [this] { HandleDoubleClosed(); };
    } else if (target == "DIE_CHANCE") {
        ad->onRewardEarned = [this](const AdReward& r) { HandleRewardBasedVideoRewarded(r); };
        ad->onClosed = [this] { HandleRewardBasedVideoClosed(); };
    } else if (target == "MAIN_CHANCE") {
        ad->onRewardEarned = [this](const AdReward& r) { HandleMainChanceRewarded(r); };
        ad->onClosed = [this] { HandleMainChanceClosed(); };
    }
    Placement placement{};
    const bool known = placementOf(target, placement);
    ad->onFailedToLoad = [this, known, placement](const std::string& message) {
        logRewardedLoadFailure(engine(), message);
        if (known) failed(placement);
    };
    ad->load();
    return ad;
}

void AdManager::RequestBanner() {
    bannerId = unitFor(unitIds(engine()).banner, AdKind::Banner);
    AdService* ads = service();
    if (!ads) return;
    bannerView = ads->createBanner(bannerId);
    bannerView->load();
}

void AdManager::RequestInterstitial() {
    interstitialId = unitFor(unitIds(engine()).interstitial, AdKind::Interstitial);
    AdService* ads = service();
    if (!ads) return;
    if (interstitial) interstitial->destroy();
    interstitial = ads->createInterstitial(interstitialId);
    interstitial->onClosed = [this] { HandleOnAdClosed(); };
    interstitial->onFailedToLoad = [this](const std::string&) { failed(Placement::Interstitial); };
    interstitial->load();
}

void AdManager::RequestRewardBasedVideo() {
    rewardDieId = unitFor(unitIds(engine()).rewardDie, AdKind::Rewarded);
    rewardBasedVideo = requestVideoAds(rewardDieId, "DIE_CHANCE");
}

void AdManager::RequestDouble() {
    rewardDoubleId = unitFor(unitIds(engine()).rewardDouble, AdKind::Rewarded);
    doubleRewardVideo = requestVideoAds(rewardDoubleId, "DOUBLE");
}

void AdManager::RequestAds() {
    RequestRewardBasedVideo();
    RequestInterstitial();
}

void AdManager::show(const AdHandle& ad) {
    if (ad && ad->isLoaded()) ad->show();
}

void AdManager::showBanner() {
    ++showBannerRequests_;
    show(bannerView);
}

void AdManager::hideBanner() {
    ++hideBannerRequests_;
    if (bannerView) bannerView->hide();
}

void AdManager::ShowDoubleRewardAds() {
    ++doubleRewardRequests_;
    show(doubleRewardVideo);
}

void AdManager::ShowInterstitial() {
    ++interstitialRequests_;
    show(interstitial);
}

void AdManager::ShowMainChanceVideo() { show(mainChanceRewarded); }
void AdManager::ShowReviveAd() { show(rewardBasedVideo); }

bool AdManager::isLoadedMainChance() {
    if (!mainChanceRewarded) {
        engine().log().write("ADS", "MAIN -HI");
        return false;
    }
    return mainChanceRewarded->isLoaded();
}

bool AdManager::isLoadDieChance() {
    if (!rewardBasedVideo) {
        engine().log().write("ADS", "DIE -HI");
        return false;
    }
    return rewardBasedVideo->isLoaded();
}

bool AdManager::isDoubleRewardVideo() {
    if (!doubleRewardVideo) {
        engine().log().write("ADS", "double -HI");
        return false;
    }
    return doubleRewardVideo->isLoaded();
}

bool AdManager::isLoadedInterstitial() { return interstitial && interstitial->isLoaded(); }

void AdManager::HandleMainChanceRewarded(const AdReward&) {
    if (AdRewards* r = engine().resolve(rewards)) r->mainChanceRewarded();
}

void AdManager::HandleRewardBasedVideoRewarded(const AdReward&) {
    if (AdRewards* r = engine().resolve(rewards)) r->reviveRewarded();
}

void AdManager::HandleDoubleRewarded(const AdReward&) {
    if (AdRewards* r = engine().resolve(rewards)) r->doubleRewarded();
}

void AdManager::HandleMainChanceClosed() {
    rewardMainId = unitFor(unitIds(engine()).rewardMain, AdKind::Rewarded);
    mainChanceRewarded = requestVideoAds(rewardMainId, "MAIN_CHANCE");
}

void AdManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void AdManager::HandleDoubleClosed() { RequestDouble(); }

void AdManager::HandleOnAdClosed() { RequestInterstitial(); }

bool AdManager::placementOf(std::string_view target, Placement& out) {
    if (target == "MAIN_CHANCE") out = Placement::MainChance;
    else if (target == "DIE_CHANCE") out = Placement::DieChance;
    else if (target == "DOUBLE") out = Placement::Double;
    else if (target == "INTERSTITIAL") out = Placement::Interstitial;
    else return false;
    return true;
}

AdHandle& AdManager::slotOf(Placement p) {
    switch (p) {
    case Placement::MainChance: return mainChanceRewarded;
    case Placement::DieChance: return rewardBasedVideo;
    case Placement::Double: return doubleRewardVideo;
    case Placement::Interstitial:
    case Placement::Count: break;
    }
    return interstitial;
}

void AdManager::failed(Placement p) {
    Retry& r = retries_[static_cast<int>(p)];
    r.delay = r.delay <= 0 ? kFirstRetrySeconds : std::min(r.delay * 2, kLongestRetrySeconds);
    r.at = engine().time() + r.delay;
}

void AdManager::requestAgain(Placement p) {
    retries_[static_cast<int>(p)].at = -1;
    switch (p) {
    case Placement::MainChance:
        rewardMainId = unitFor(unitIds(engine()).rewardMain, AdKind::Rewarded);
        mainChanceRewarded = requestVideoAds(rewardMainId, "MAIN_CHANCE");
        break;
    case Placement::DieChance: RequestRewardBasedVideo(); break;
    case Placement::Double: RequestDouble(); break;
    case Placement::Interstitial: RequestInterstitial(); break;
    case Placement::Count: break;
    }
}

void AdManager::retryFailedLoad(std::string_view target) {
    Placement p{};
    if (placementOf(target, p) && retries_[static_cast<int>(p)].at >= 0) requestAgain(p);
}

void AdManager::onUpdate() {
    const double now = engine().time();
    for (int i = 0; i < static_cast<int>(Placement::Count); ++i) {
        Retry& r = retries_[i];
        const auto p = static_cast<Placement>(i);
        if (r.at >= 0 && now >= r.at) {
            requestAgain(p);
        } else if (r.at < 0 && r.delay > 0) {
            const AdHandle& ad = slotOf(p);
            if (ad && ad->isLoaded()) r.delay = 0;  // it filled: the next failure starts short again
        }
    }
}

} // namespace rr
