#pragma once
// The ad service the game shows its advertisements through: rewarded videos, interstitials and a
// banner at the top edge, each created for an ad-unit identifier. An ad is loaded with a fresh
// empty request; showing one that has not finished loading does nothing. The service calls an
// ad's handlers from the frame loop (never from another thread): the reward handler when a video
// was watched to the end, then the closed handler when the ad is dismissed. A view closed early
// calls only the closed handler.

#include <functional>
#include <memory>
#include <string>

namespace rr {

enum class AdKind { Rewarded, Interstitial, Banner };

struct AdReward {
    std::string type;   ///< the reward's name as the ad unit is set up, e.g. "coins"
    double amount = 0;
};

class Ad {
public:
    virtual ~Ad() = default;
    virtual AdKind kind() const = 0;
    virtual const std::string& unitId() const = 0;

    /// Starts loading with a new empty request (again after a failure or a view).
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    /// Shows the ad when it has loaded; otherwise does nothing. A banner stays up until hidden.
    virtual void show() = 0;
    /// Banners only: takes the strip away (it can be shown again).
    virtual void hide() = 0;
    /// Releases the ad; it is never shown again and its handlers are not called.
    virtual void destroy() = 0;

    std::function<void(const AdReward&)> onRewardEarned;
    std::function<void()> onClosed;
    std::function<void(const std::string& message)> onFailedToLoad;
};

using AdHandle = std::shared_ptr<Ad>;

class AdService {
public:
    virtual ~AdService() = default;
    virtual AdHandle createRewarded(const std::string& unitId) = 0;
    virtual AdHandle createInterstitial(const std::string& unitId) = 0;
    /// A banner of the service's standard size at the top edge; hidden until shown.
    virtual AdHandle createBanner(const std::string& unitId) = 0;
    /// The service's public test identifier for a kind of ad (used in debug mode).
    virtual const std::string& testUnitId(AdKind kind) const = 0;
};

} // namespace rr
