#pragma once
// Configuration of the online services: ad-unit identifiers, the store page address, the game
// service's leaderboard and achievement identifiers and the network mode. Read from
// content/services.json, with overrides from services.json in the data directory; identifiers
// are never literals in code.

#include <map>
#include <string>

namespace rr {

struct AdUnitIds {
    std::string banner;
    std::string interstitial;
    std::string rewardDie;     ///< game over: the revive video
    std::string rewardMain;    ///< main screen: the chance video
    std::string rewardDouble;  ///< clear screen: the doubling video
    std::string rewardShop;    ///< shop: both special-car videos
};

/// The ad service's public test identifiers, one per kind of ad (debug mode).
struct AdTestIds {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

/// How the local ad service behaves: how long a request takes, how often it fills, how long a view lasts.
struct LocalAdTiming {
    double loadSeconds = 1.0;          ///< a request loads (or fails) this long after it was made
    double fillRate = 1.0;             ///< share of requests that get an ad, 0..1
    double rewardedSeconds = 5.0;      ///< a rewarded video's length
    double interstitialSeconds = 3.0;  ///< an interstitial's length
    /// Pacing of interstitials, the ad side's own frequency cap (the game asks at every restart):
    /// none is shown in the first this many seconds of the launch (engine time)...
    double interstitialMinPlaySeconds = 0;
    /// ...nor within this many seconds of the last one shown.
    double interstitialGapSeconds = 0;
};

/// Whether the game asks the system for reachability or is told a fixed answer.
enum class NetworkMode { System, Online, Offline };

struct ServicesConfig {
    AdUnitIds ads;
    std::string storePageUrl;                        ///< the share text
    std::map<std::string, std::string> serviceIds;   ///< leaderboard and achievement ids by constant name
    AdTestIds adTestIds;
    LocalAdTiming adTiming;
    NetworkMode network = NetworkMode::System;
    std::string playerName = "Player";               ///< the local game-service profile's name
};

} // namespace rr
