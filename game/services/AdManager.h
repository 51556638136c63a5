#pragma once
// The game scene's ad requests: at scene start it requests the rewarded placements, the
// interstitial and the top banner from the ad service, shows them on request, asks for the next
// ad of a placement after each view and routes the rewards to the game controller. A new one is
// made at every game scene start; MyAdManager drives it.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/services/Ads.h"

namespace rr {

/// Name of the game scene's object that carries the AdManager.
inline constexpr std::string_view kAdManagerObject = "AdRequests";

class AdManager : public Behaviour {
public:
    // The ad of each placement. They live with this manager (the ad service's ads must not outlive
    // the service, which a process-wide slot would let them do).
    AdHandle rewardBasedVideo;    ///< die chance
    AdHandle interstitial;
    AdHandle bannerView;
    AdHandle doubleRewardVideo;
    AdHandle mainChanceRewarded;
    std::string appId, bannerId, interstialId, rewardDieId, rewardMainId, rewardDoubleId;

    /// Requests the placements (the doubling video too), then the banner, hidden.
    void onStart() override;
    void onDestroy() override;

    /// A rewarded ad for the unit whose handlers belong to target ("MAIN_CHANCE", "DIE_CHANCE",
    /// "DOUBLE"; another target gets none), already loading. Null without an ad service.
    AdHandle requestVideoAds(const std::string& appid, std::string_view target);
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestDouble();
    void RequestAds();

    void showBanner();
    void hideBanner();
    void ShowDoubleRewardAds();
    void ShowInterstitial();
    void ShowMainChanceVideo();
    void ShowReviveAd();

    bool isLoadedMainChance();
    bool isLoadDieChance();
    bool isDoubleRewardVideo();
    bool isLoadedInterstitial();

    void HandleMainChanceRewarded(const AdReward& reward);
    void HandleRewardBasedVideoRewarded(const AdReward& reward);
    void HandleDoubleRewarded(const AdReward& reward);
    void HandleMainChanceClosed();
    void HandleRewardBasedVideoClosed();
    void HandleDoubleClosed();
    void HandleOnAdClosed();

private:
    AdService* service() const;
    bool debug() const;
    /// The production identifier, or the service's test one of that kind in debug mode.
    std::string unitFor(const std::string& production, AdKind kind) const;
    void show(const AdHandle& ad);
};

/// The game scene's AdManager, or null (another scene, or none made).
AdManager* findAdManager(const Engine& engine);

} // namespace rr
