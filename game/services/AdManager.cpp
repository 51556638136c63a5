/*
 * Requests the game's ads, shows them when loaded and passes earned rewards on to AdRewards.
 * onStart fills one slot per ad; closing a rewarded video or the interstitial requests its
 * replacement. A failed load goes through failed, which sets a retry time that onUpdate watches.
 * Without an AdService the requests leave the slots as they are or null, and the show calls do
 * nothing.
 */
#include "game/services/AdManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/ServicesConfig.h"

namespace rr {

// Looks the manager up by object name; null when the object or its component is absent, so callers
// must check.
AdManager* findAdManager(const Engine& engine) {
    SceneObject* o = engine.find(kAdManagerObject);
    return o ? o->getComponent<AdManager>() : nullptr;
}

void logRewardedLoadFailure(Engine& engine, const std::string& message) {
    engine.log().write("ADS", "HandleRewardedAdFailedToLoad event received with message: " + message);
}

AdService* AdManager::service() const { return engine().service<AdService>(); }

// Resolved on each call, since the rewards object may be gone; debug mode then counts as off.
bool AdManager::debug() const {
    const AdRewards* r = engine().resolve(rewards);
    return r && r->adsInDebugMode();
}

// Test units need both debug mode and a service; otherwise the production id is returned.
std::string AdManager::unitFor(const std::string& production, AdKind kind) const {
    AdService* ads = service();
    if (debug() && ads) return ads->testUnitId(kind);
    return production;
}

namespace {
const AdUnitIds& unitIds(const Engine& e) {
    // Static because the function returns a reference, which must outlive the call when no config
    // is registered.
    static const AdUnitIds none;
    const auto* config = e.service<ServicesConfig>();
    return config ? config->ads : none;
}
} // namespace

void AdManager::onStart() {
    const AdUnitIds& ids = unitIds(engine());
    rewardMainId = unitFor(ids.rewardMain, AdKind::Rewarded);
    mainChanceVideo = requestVideoAds(rewardMainId, "MAIN_CHANCE");
    rewardDieId = unitFor(ids.rewardDie, AdKind::Rewarded);
    dieChanceVideo = requestVideoAds(rewardDieId, "DIE_CHANCE");
    // The clear screen's double button needs a loaded video, so it is requested here as well.
    requestDouble();
    requestInterstitial();
    requestBanner();
    // The banner is loaded ahead of time but kept hidden until showBanner is called.
    if (banner) banner->hide();
}

void AdManager::onDestroy() {
    // The banner belongs to the game screen; it does not stay up over another scene.
    if (banner) banner->hide();
    if (interstitial) interstitial->destroy();
}

// Creates a rewarded ad, wires it for its target and starts loading. The caller must store the
// returned handle in the matching slot, and gets null without a service. An unknown target still
// loads, but has no reward or close handler and no retry.
AdHandle AdManager::requestVideoAds(const std::string& appid, std::string_view target) {
    AdService* ads = service();
    if (!ads) return nullptr;
    AdHandle ad = ads->createRewarded(appid);
    if (target == "DOUBLE") {
        ad->onRewardEarned = [this](const AdReward& r) { handleDoubleRewarded(r); };
        ad->onClosed = [this] { handleDoubleClosed(); };
    } else if (target == "DIE_CHANCE") {
        ad->onRewardEarned = [this](const AdReward& r) { handleDieChanceRewarded(r); };
        ad->onClosed = [this] { handleDieChanceClosed(); };
    } else if (target == "MAIN_CHANCE") {
        ad->onRewardEarned = [this](const AdReward& r) { handleMainChanceRewarded(r); };
        ad->onClosed = [this] { handleMainChanceClosed(); };
    }
    Placement placement{};
    const bool known = placementOf(target, placement);
    ad->onFailedToLoad = [this, known, placement](const std::string& message) {
        logRewardedLoadFailure(engine(), message);
        if (known) failed(placement);
    };
    // Comes after the handlers are set, so that even a load that reports at once finds them in
    // place.
    ad->load();
    return ad;
}

void AdManager::requestBanner() {
    bannerId = unitFor(unitIds(engine()).banner, AdKind::Banner);
    AdService* ads = service();
    if (!ads) return;
    // The banner gets no failure handler and has no entry in slotOf, so the retry logic does not
    // cover it.
    banner = ads->createBanner(bannerId);
    banner->load();
}

void AdManager::requestInterstitial() {
    interstitialId = unitFor(unitIds(engine()).interstitial, AdKind::Interstitial);
    AdService* ads = service();
    if (!ads) return;
    // Releases the previous interstitial before its handle is overwritten.
    if (interstitial) interstitial->destroy();
    interstitial = ads->createInterstitial(interstitialId);
    interstitial->onClosed = [this] { handleInterstitialClosed(); };
    interstitial->onFailedToLoad = [this](const std::string&) { failed(Placement::Interstitial); };
    interstitial->load();
}

void AdManager::requestDieChance() {
    rewardDieId = unitFor(unitIds(engine()).rewardDie, AdKind::Rewarded);
    dieChanceVideo = requestVideoAds(rewardDieId, "DIE_CHANCE");
}

void AdManager::requestDouble() {
    rewardDoubleId = unitFor(unitIds(engine()).rewardDouble, AdKind::Rewarded);
    doubleVideo = requestVideoAds(rewardDoubleId, "DOUBLE");
}

// An ad that is missing or still loading is skipped, not queued; the caller has to ask again
// later.
void AdManager::show(const AdHandle& ad) {
    if (ad && ad->isLoaded()) ad->show();
}

void AdManager::showBanner() {
    // Counts the request even if no banner appears; the other counters work the same way.
    ++showBannerRequests_;
    show(banner);
}

void AdManager::hideBanner() {
    ++hideBannerRequests_;
    if (banner) banner->hide();
}

void AdManager::showDoubleReward() {
    ++doubleRewardRequests_;
    show(doubleVideo);
}

void AdManager::showInterstitial() {
    ++interstitialRequests_;
    show(interstitial);
}

void AdManager::showMainChance() { show(mainChanceVideo); }
void AdManager::showRevive() { show(dieChanceVideo); }

bool AdManager::isMainChanceLoaded() {
    // The slot is null before the first request or when there is no service; that case is logged,
    // while an ad still loading just gives false.
    if (!mainChanceVideo) {
        engine().log().write("ADS", "MAIN -HI");
        return false;
    }
    return mainChanceVideo->isLoaded();
}

bool AdManager::isDieChanceLoaded() {
    if (!dieChanceVideo) {
        engine().log().write("ADS", "DIE -HI");
        return false;
    }
    return dieChanceVideo->isLoaded();
}

bool AdManager::isDoubleLoaded() {
    if (!doubleVideo) {
        engine().log().write("ADS", "double -HI");
        return false;
    }
    return doubleVideo->isLoaded();
}

bool AdManager::isInterstitialLoaded() { return interstitial && interstitial->isLoaded(); }

// The reward's own contents are ignored: AdRewards decides what is granted. If it no longer
// resolves, the reward is dropped.
void AdManager::handleMainChanceRewarded(const AdReward&) {
    if (AdRewards* r = engine().resolve(rewards)) r->mainChanceRewarded();
}

void AdManager::handleDieChanceRewarded(const AdReward&) {
    if (AdRewards* r = engine().resolve(rewards)) r->reviveRewarded();
}

void AdManager::handleDoubleRewarded(const AdReward&) {
    if (AdRewards* r = engine().resolve(rewards)) r->doubleRewarded();
}

void AdManager::handleMainChanceClosed() {
    // The id is worked out afresh for each request, so a change of debug mode takes effect with
    // the next ad.
    rewardMainId = unitFor(unitIds(engine()).rewardMain, AdKind::Rewarded);
    mainChanceVideo = requestVideoAds(rewardMainId, "MAIN_CHANCE");
}

void AdManager::handleDieChanceClosed() { requestDieChance(); }

void AdManager::handleDoubleClosed() { requestDouble(); }

void AdManager::handleInterstitialClosed() { requestInterstitial(); }

// Maps a target name to its placement; on false, out is left untouched.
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
    case Placement::MainChance: return mainChanceVideo;
    case Placement::DieChance: return dieChanceVideo;
    case Placement::Double: return doubleVideo;
    case Placement::Interstitial:
    case Placement::Count: break;
    }
    // Interstitial and Count both end here, so Count must not be passed in expecting a slot of its
    // own.
    return interstitial;
}

void AdManager::failed(Placement p) {
    Retry& r = retries_[static_cast<int>(p)];
    // The wait doubles with each failure in a row: kFirstRetrySeconds, then 2 and 4 times that,
    // capped at kLongestRetrySeconds.
    r.delay = r.delay <= 0 ? kFirstRetrySeconds : std::min(r.delay * 2, kLongestRetrySeconds);
    r.at = engine().time() + r.delay;
}

void AdManager::requestAgain(Placement p) {
    // Cleared before the request, because a load that fails at once sets a new time that must not
    // be wiped. The delay is kept, so repeated failures go on doubling.
    retries_[static_cast<int>(p)].at = -1;
    switch (p) {
    case Placement::MainChance:
        rewardMainId = unitFor(unitIds(engine()).rewardMain, AdKind::Rewarded);
        mainChanceVideo = requestVideoAds(rewardMainId, "MAIN_CHANCE");
        break;
    case Placement::DieChance: requestDieChance(); break;
    case Placement::Double: requestDouble(); break;
    case Placement::Interstitial: requestInterstitial(); break;
    case Placement::Count: break;
    }
}

// Retries at once instead of waiting out the delay, but only if a failed load is pending;
// otherwise a loading or loaded ad would be thrown away.
void AdManager::retryFailedLoad(std::string_view target) {
    Placement p{};
    if (placementOf(target, p) && retries_[static_cast<int>(p)].at >= 0) requestAgain(p);
}

// A placement with at >= 0 is waiting for its retry time. With at below 0 and a delay above 0, its
// retry has been sent and the outcome is open. No handler reports a successful load, so the slot
// is polled here.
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
