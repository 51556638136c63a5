// The videos the game screen offers (the main-screen chance, the revive) and the restart's
// interstitial: what the player is told when none can play.

#include "engine/core/Engine.h"
#include "engine/services/Network.h"
#include "game/flow/GameController.h"
#include "game/services/AdManager.h"

namespace rr {

bool GameController::rewardedVideoReady(std::string_view target) {
    if (!networkReachable(engine())) {
        if (SceneObject* dialog = live(networkDialog)) dialog->setActive(true);
        return false;
    }
    AdManager* ads = findAdManager(engine());
    const bool loaded = ads && (target == "DIE_CHANCE" ? ads->isDieChanceLoaded() : ads->isMainChanceLoaded());
    if (loaded) return true;
    if (ads) ads->retryFailedLoad(target);
    if (SceneObject* notice = live(noVideoNotice)) {
        notice->setActive(false);  // shown afresh: its time starts again
        notice->setActive(true);
    }
    return false;
}

void GameController::mainChanceAdsShow() {
    if (!rewardedVideoReady("MAIN_CHANCE")) return;
    if (AdManager* ads = findAdManager(engine())) ads->showMainChance();
}

void GameController::ShowInterstitialAd() {
    if (adFree_->periodRunning()) return;
    if (!networkReachable(engine())) return;
    if (AdManager* ads = findAdManager(engine())) ads->showInterstitial();
}

} // namespace rr
