#pragma once
// The process-wide ad manager the game talks to. One instance lives for the whole process (its
// object survives scene loads); a second one removes itself. Its show and request operations
// drive the game scene's AdManager, which talks to the ad service; without a game scene they do
// nothing and the is-loaded queries answer false.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/services/Ads.h"

namespace rr {

class AdManager;

class MyAdManager : public Behaviour {
public:
    // Named by the game's rules and kept, though nothing reads them: isNetworkError.

    bool isNetworkError = false;  ///< scene
    bool isDebugMode = false;     ///< scene: every placement uses the test identifiers
    static MyAdManager* myAdManager;
    // Slots of this manager's own requests; it makes none (the AdManager holds the live ads).
    static AdHandle rewardBasedVideo, interstitial, bannerView, doubleRewardVideo, mainChanceRewarded;
    std::string bannerId, interstitialId, rewardDieId, rewardMainId, rewardDoubleId;

    /// Keeps the first manager of the process; a later one destroys its own object.
    void onWake() override;
    /// Sets the rewarded placements' identifiers (production, or test in debug mode).
    void onStart() override;
    void onDestroy() override;

    /// Shows the top banner.
    void showBanner();
    /// Hides the top banner.
    void hideBanner();
    void ShowInterstitial();
    void ShowDoubleRewardAds();
    void ShowMainChanceVideo();
    void ShowReviveAd();
    void RequestAds();
    void RequestDouble();
    void RequestRewardBasedVideo();
    void RequestInterstitial();
    AdHandle requestVideoAds(const std::string& appid, const std::string& target);

    /// Makes a failed request of the placement ("MAIN_CHANCE", "DIE_CHANCE", "DOUBLE") again now,
    /// without waiting for its back-off; a request still loading is left alone.
    void retryFailedLoad(std::string_view target);

    bool isLoadedMainChance();
    bool isLoadDieChance();
    bool isDoubleRewardVideo();
    bool isLoadedInterstitial();

    void HandleMainChanceClosed();
    void HandleRewardBasedVideoClosed();
    void HandleDoubleClosed();
    void HandleOnAdClosed();
    void HandleRewardedAdFailedToLoad(const std::string& message);

    /// Requests made so far, for the debug summary and tests.
    int showBannerRequests() const { return showBannerRequests_; }
    int hideBannerRequests() const { return hideBannerRequests_; }
    int interstitialRequests() const { return interstitialRequests_; }
    int doubleRewardRequests() const { return doubleRewardRequests_; }

private:
    AdManager* live() const;
    std::string rewardedUnit(const std::string& production) const;

    int showBannerRequests_ = 0;
    int hideBannerRequests_ = 0;
    int interstitialRequests_ = 0;
    int doubleRewardRequests_ = 0;
};

} // namespace rr
