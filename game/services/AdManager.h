#pragma once
// The game's ad placements: at game scene start it requests the rewarded placements, the
// interstitial and the top banner from the ad service, shows them when the game asks, asks for the
// next ad of a placement after each view and routes the rewards to the game controller. A new one
// is made at every game scene start and goes with the scene; the game finds it with
// findAdManager, and outside the game scene there is none, so nothing is shown there.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Ads.h"
#include "game/services/AdRewards.h"

namespace rr {

/// Name of the game scene's object that carries the AdManager.
inline constexpr std::string_view kAdManagerObject = "AdRequests";

class AdManager : public Behaviour {
public:
    /// What the rewarded videos pay out to; the game scene sets it.
    ComponentHandle<AdRewards> rewards{};

    // The ad of each placement. They live with this manager (the ad service's ads must not outlive
    // the service, which a process-wide slot would let them do).
    AdHandle dieChanceVideo;    ///< die chance
    AdHandle interstitial;
    AdHandle banner;
    AdHandle doubleVideo;
    AdHandle mainChanceVideo;
    std::string bannerId, interstitialId, rewardDieId, rewardMainId, rewardDoubleId;

    /// Requests the placements (the doubling video too), then the banner, hidden.
    void onStart() override;
    void onDestroy() override;

    /// A rewarded ad for the unit whose handlers belong to target ("MAIN_CHANCE", "DIE_CHANCE",
    /// "DOUBLE"; another target gets none), already loading. Null without an ad service.
    AdHandle requestVideoAds(const std::string& appid, std::string_view target);
    void requestBanner();
    void requestInterstitial();
    void requestDieChance();
    void requestDouble();

    /// Shows / hides the top banner (only its visibility changes).
    void showBanner();
    void hideBanner();
    /// Show the placement's ad when one has loaded; otherwise nothing happens.
    void showDoubleReward();
    void showInterstitial();
    void showMainChance();
    void showRevive();

    bool isMainChanceLoaded();
    bool isDieChanceLoaded();
    bool isDoubleLoaded();
    bool isInterstitialLoaded();

    void handleMainChanceRewarded(const AdReward& reward);
    void handleDieChanceRewarded(const AdReward& reward);
    void handleDoubleRewarded(const AdReward& reward);
    void handleMainChanceClosed();
    void handleDieChanceClosed();
    void handleDoubleClosed();
    void handleInterstitialClosed();

    /// A failed request (no fill, no network) is made again after a back-off that starts at
    /// kFirstRetrySeconds and doubles up to kLongestRetrySeconds; a load resets it.
    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kLongestRetrySeconds = 60;
    /// Makes the placement's failed request again now ("MAIN_CHANCE", "DIE_CHANCE", "DOUBLE",
    /// "INTERSTITIAL"); one still loading or loaded is left alone.
    void retryFailedLoad(std::string_view target);
    /// Runs the requests whose back-off has passed.
    void onUpdate() override;

    /// How often the game asked for each, shown or not (the banner hidden at scene start not counted).
    int showBannerRequests() const { return showBannerRequests_; }
    int hideBannerRequests() const { return hideBannerRequests_; }
    int interstitialRequests() const { return interstitialRequests_; }
    int doubleRewardRequests() const { return doubleRewardRequests_; }

private:
    enum class Placement { MainChance, DieChance, Double, Interstitial, Count };
    struct Retry {
        double at = -1;     ///< engine time of the next request; negative: none due
        double delay = 0;   ///< the back-off used last; 0 until a request fails
    };
    static bool placementOf(std::string_view target, Placement& out);
    void failed(Placement p);
    void requestAgain(Placement p);
    AdHandle& slotOf(Placement p);
    Retry retries_[static_cast<int>(Placement::Count)]{};

    AdService* service() const;
    bool debug() const;
    /// The production identifier, or the service's test one of that kind in debug mode.
    std::string unitFor(const std::string& production, AdKind kind) const;
    void show(const AdHandle& ad);

    int showBannerRequests_ = 0;
    int hideBannerRequests_ = 0;
    int interstitialRequests_ = 0;
    int doubleRewardRequests_ = 0;
};

/// The game scene's AdManager, or null (another scene, or none made).
AdManager* findAdManager(const Engine& engine);

/// Logs a rewarded video's failed request with the ad service's message.
void logRewardedLoadFailure(Engine& engine, const std::string& message);

} // namespace rr
