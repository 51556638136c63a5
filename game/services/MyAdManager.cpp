#include "game/services/MyAdManager.h"

#include "engine/core/Engine.h"

namespace rr {

MyAdManager* MyAdManager::myAdManager = nullptr;

void MyAdManager::onWake() {
    if (myAdManager && myAdManager != this && !myAdManager->object().destroyPending()) {
        engine().destroy(&object());
        setEnabled(false);
        return;
    }
    myAdManager = this;
    engine().keepOnLoad(&object());
}

void MyAdManager::onDestroy() {
    if (myAdManager == this) myAdManager = nullptr;
}

// The ad service is not reached in this build; the request is only counted.
void MyAdManager::showBanner() { ++showBannerRequests_; }

void MyAdManager::hideBanner() { ++hideBannerRequests_; }

void MyAdManager::ShowInterstitial() { ++interstitialRequests_; }

void MyAdManager::ShowDoubleRewardAds() { ++doubleRewardRequests_; }

} // namespace rr
