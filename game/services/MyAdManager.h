#pragma once
// The process-wide ad manager the game talks to. One instance lives for the whole process (its
// object survives scene loads); a second one removes itself. In this build no ad service is
// reached: the operations only record what was asked.

#include <string>

#include "engine/core/Behaviour.h"

namespace rr {

class MyAdManager : public Behaviour {
public:
    bool isNetworkError = false;  ///< scene; not read
    bool isDebugMode = false;     ///< scene: every placement uses the test identifiers
    static MyAdManager* myAdManager;
    std::string bannerId, interstialId, rewardDieId, rewardMainId, rewardDoubleId;

    /// Keeps the first manager of the process; a later one destroys its own object.
    void onWake() override;
    void onDestroy() override;

    /// Shows the top banner.
    void showBanner();
    /// Hides the top banner.
    void hideBanner();
    /// Shows the interstitial when one has loaded; none loads in this build.
    void ShowInterstitial();
    /// Shows the clear screen's doubling video when one has loaded; none loads in this build, so
    /// the reward (CLEAR_UI_STATUS := DOUBLE_REWARD) never arrives from here.
    void ShowDoubleRewardAds();

    /// Banner requests made so far, for the debug summary and tests.
    int showBannerRequests() const { return showBannerRequests_; }
    int hideBannerRequests() const { return hideBannerRequests_; }
    int interstitialRequests() const { return interstitialRequests_; }
    int doubleRewardRequests() const { return doubleRewardRequests_; }

private:
    int showBannerRequests_ = 0;
    int hideBannerRequests_ = 0;
    int interstitialRequests_ = 0;
    int doubleRewardRequests_ = 0;
};

} // namespace rr
