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

struct ServicesConfig {
    AdUnitIds ads;
    std::string storePageUrl;                        ///< the share text
    std::map<std::string, std::string> serviceIds;   ///< leaderboard and achievement ids by constant name
};

} // namespace rr
