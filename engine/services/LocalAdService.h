#pragma once
// An ad service that works on a desktop: requests load after a set delay and fill at a set rate
// (drawn from the engine's random source), a shown video or interstitial is a full-screen panel
// on the services' own canvas with a countdown and a close button, and the banner is a strip at
// the top. A video watched to its end earns its reward; closing it earlier earns nothing. When
// ads play out by themselves (headless runs, the built-in player) a view closes at its end.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Ads.h"
#include "engine/services/Network.h"
#include "engine/services/ServicesConfig.h"

namespace rr {

class ServiceOverlay;

class LocalAdService : public AdService {
public:
    struct Settings {
        LocalAdTiming timing;
        AdTestIds testIds;
        bool playOutByThemselves = false;
        /// Without a reachable network no request fills (null: always reachable).
        const Network* network = nullptr;
        std::string rewardType = "reward";
        double rewardAmount = 1;
    };

    LocalAdService(ServiceOverlay& overlay, Settings settings);
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    AdHandle createRewarded(const std::string& unitId) override;
    AdHandle createInterstitial(const std::string& unitId) override;
    AdHandle createBanner(const std::string& unitId) override;
    const std::string& testUnitId(AdKind kind) const override;

    /// The full-screen ad being shown, or null.
    Ad* showing() const;
    /// Whether the banner strip is up.
    bool bannerVisible() const;
    /// Closes the full-screen ad as its close button does.
    void closeShowing();

    void setPlayOutByThemselves(bool on);

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace rr
