#pragma once
// The real game scene headless (GameFixture) with the local online services as the game runs
// them: the services' canvas, ads that play out by themselves, a game service on a file in the
// test folder, push messaging, the share sheet and a configuration with test identifiers.

#include <memory>
#include <string>

#include "engine/services/LocalAdService.h"
#include "engine/services/LocalGameService.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/ShareSheet.h"
#include "game/names/Values.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdManager.h"
#include "game/services/DebugMode.h"
#include "game/services/ServiceIds.h"
#include "tests/game/GameFixture.h"

namespace rr {

namespace test {

struct ServicesFixture : GameFixture {
    ServicesConfig config;
    ServiceOverlay overlay{engine};
    std::unique_ptr<LocalAdService> ads;
    std::unique_ptr<LocalGameService> gameService;
    LocalPushMessaging push{"token-1"};
    std::unique_ptr<LocalShareSheet> share;

    ServicesFixture() {
        config.ads = {"pub/banner", "pub/inter", "pub/die", "pub/main", "pub/double", "pub/shop"};
        config.adTestIds = {"test/banner", "test/inter", "test/rewarded"};
        config.storePageUrl = "https://store.example/rampart";
        config.serviceIds["leaderboard_highest_level"] = "lb_level";
        config.serviceIds["achievement_10_died"] = "died_10";
        config.serviceIds["achievement_20_died"] = "died_20";
        config.serviceIds["achievement_50_died"] = "died_50";
        makeAds(1.0);
        LocalGameService::Settings gs;
        gs.leaderboards = leaderboardTitles(config);
        gs.achievements = achievementTitles(config);
        gameService = std::make_unique<LocalGameService>(overlay, &network, dir / "gameservice.db", gs, log);
        overlay.addTick([this](double) { push.tick(); });
        share = std::make_unique<LocalShareSheet>(overlay, dir / "shared.txt", log);
        engine.provide<ServicesConfig>(&config);
        engine.provide<GameService>(gameService.get());
        engine.provide<PushMessaging>(&push);
        engine.provide<ShareSheet>(share.get());
    }
    ~ServicesFixture() override {
        // The scene outlives these services in the base fixture: it must not reach them any more.
        engine.provide<AdService>(nullptr);
        engine.provide<GameService>(nullptr);
        engine.provide<PushMessaging>(nullptr);
        engine.provide<ShareSheet>(nullptr);
        engine.provide<ServicesConfig>(nullptr);
    }

    /// A fresh ad service: every request loads after 1 s and fills at this rate (never while the
    /// fixture's network is down, when followNetwork).
    void makeAds(double fillRate, bool playOut = true, bool followNetwork = false) {
        LocalAdService::Settings s;
        if (followNetwork) s.network = &network;
        s.timing.loadSeconds = 1.0;
        s.timing.fillRate = fillRate;
        s.timing.rewardedSeconds = 5.0;
        s.timing.interstitialSeconds = 3.0;
        s.testIds = config.adTestIds;
        s.playOutByThemselves = playOut;
        ads = std::make_unique<LocalAdService>(overlay, s);
        engine.provide<AdService>(ads.get());
    }

    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    AdManager* adManager() const { return findAdManager(engine); }
    KeyValueStore& kv() { return *store; }

    /// Events of the analytics log by name, in order.
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const std::string& line : analyticsLines()) {
            const auto at = line.find("\"event\":\"");
            if (at == std::string::npos) continue;
            const auto from = at + 9;
            names.push_back(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }
    int count(const std::string& event) {
        int n = 0;
        for (const std::string& e : events()) n += e == event;
        return n;
    }
};

} // namespace test
} // namespace rr
