/*
 * Checks how the services' settings are read from JSON. The parser starts from a base
 * configuration and lays the text's keys over it, so a short text can change a single setting. It
 * is strict: an unknown key, a wrong type or a value out of range makes the load fail, with an
 * error that names the file and the key, and the base's values stay. The last two tests read from
 * disk, one the game's own file and one a path that does not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/ServicesConfigFile.h"

namespace rr {
namespace {

// Numbers are given both with and without a fraction: a whole 4 has to be read as the double 4.0.
TEST(ServicesConfig, ReadsEveryKindOfSetting) {
    ServicesConfigLoad load = parseServicesConfig(R"({
        "network": "offline", "storePageUrl": "https://store/page", "playerName": "Ana",
        "ads": {"banner": "p/1", "interstitial": "p/2", "rewardDie": "p/3", "rewardMain": "p/4",
                "rewardDouble": "p/5", "rewardShop": "p/6"},
        "adTestIds": {"banner": "t/1", "interstitial": "t/2", "rewarded": "t/3"},
        "adTiming": {"loadSeconds": 0.5, "fillRate": 0.25, "rewardedSeconds": 4, "interstitialSeconds": 2,
                     "interstitialMinPlaySeconds": 60, "interstitialGapSeconds": 45},
        "serviceIds": {"leaderboard_highest_level": "lb1"}
    })");
    // Stops here on a failed load and prints the parser's own message, as the checks below would
    // only show values that were not read.
    ASSERT_TRUE(load.ok()) << load.error;
    const ServicesConfig& c = load.config;
    EXPECT_EQ(c.network, NetworkMode::Offline);
    EXPECT_EQ(c.storePageUrl, "https://store/page");
    EXPECT_EQ(c.playerName, "Ana");
    EXPECT_EQ(c.ads.banner, "p/1");
    EXPECT_EQ(c.ads.rewardShop, "p/6");
    EXPECT_EQ(c.adTestIds.rewarded, "t/3");
    EXPECT_DOUBLE_EQ(c.adTiming.loadSeconds, 0.5);
    EXPECT_DOUBLE_EQ(c.adTiming.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(c.adTiming.rewardedSeconds, 4);
    EXPECT_DOUBLE_EQ(c.adTiming.interstitialMinPlaySeconds, 60);
    EXPECT_DOUBLE_EQ(c.adTiming.interstitialGapSeconds, 45);
    EXPECT_EQ(c.serviceIds.at("leaderboard_highest_level"), "lb1");
}

TEST(ServicesConfig, AnOverrideReplacesOnlyTheKeysItHas) {
    ServicesConfig base;
    base.ads.banner = "p/1";
    base.ads.interstitial = "p/2";
    base.storePageUrl = "https://store/page";
    base.serviceIds.emplace("a", "1");
    // Merging goes down into the groups: "ads" here has a banner only, so the base's interstitial
    // stays, and "b" joins "a" in serviceIds where a plain replacement would have dropped "a".
    ServicesConfigLoad load = parseServicesConfig(R"({"ads": {"banner": "mine/9"}, "serviceIds": {"b": "2"}})", base);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.config.ads.banner, "mine/9");
    EXPECT_EQ(load.config.ads.interstitial, "p/2");
    EXPECT_EQ(load.config.storePageUrl, "https://store/page");
    EXPECT_EQ(load.config.serviceIds.at("a"), "1");
    EXPECT_EQ(load.config.serviceIds.at("b"), "2");
}

TEST(ServicesConfig, BadTextIsAnErrorNamingTheFileAndKeyAndKeepsTheBase) {
    ServicesConfig base;
    base.ads.banner = "p/1";
    // The second field is a piece of the expected message, not the whole of it.
    struct Case {
        const char* text;
        const char* says;
    };
    // The limits differ by key: fillRate runs from 0 to 1, loadSeconds may be 0, and
    // rewardedSeconds must be more than 0. The last case puts a valid banner before a faulty
    // serviceIds, to show that a failed load does not keep the part it had already read.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be an object"},
        {R"({"ads": {"banner": 7}})", "\"ads.banner\" must be a string"},
        {R"({"ads": {"baner": "x"}})", "\"ads.baner\" is not a setting"},
        {R"({"colour": "red"})", "\"colour\" is not a setting"},
        {R"({"network": "sometimes"})", "\"network\" must be \"system\""},
        {R"({"adTiming": {"fillRate": 1.5}})", "\"adTiming.fillRate\" must be from 0 to 1"},
        {R"({"adTiming": {"loadSeconds": -1}})", "\"adTiming.loadSeconds\" must be from 0"},
        {R"({"adTiming": {"rewardedSeconds": 0}})", "\"adTiming.rewardedSeconds\" must be above 0"},
        {R"({"adTiming": {"interstitialGapSeconds": -5}})", "\"adTiming.interstitialGapSeconds\" must be from 0"},
        {R"({"serviceIds": {"x": ""}})", "\"serviceIds.x\" must not be empty"},
        {R"({"playerName": ""})", "\"playerName\" must not be empty"},
        {R"({"ads": {"banner": "x"}, "serviceIds": []})", "\"serviceIds\" must be an object"},
    };
    for (const Case& c : cases) {
        // The third argument is the name used in messages; no file is opened for it.
        ServicesConfigLoad load = parseServicesConfig(c.text, base, "my.json");
        EXPECT_FALSE(load.ok()) << c.text;
        EXPECT_NE(load.error.find("my.json"), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.says), std::string::npos) << c.text << " -> " << load.error;
        // Still the base's banner, although two of the texts give a banner of their own.
        EXPECT_EQ(load.config.ads.banner, "p/1") << c.text;
    }
}

TEST(ServicesConfig, TheGamesOwnFileIsValid) {
    // The path is built from the source folder, so the test does not depend on where it is
    // started.
    ServicesConfigLoad load = loadServicesConfigFile(std::string(RAMPART_SOURCE_DIR) + "/content/services.json");
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_FALSE(load.config.ads.rewardDouble.empty());
    EXPECT_FALSE(load.config.storePageUrl.empty());
    // An exact count: adding or removing an identifier in the game's file means changing this
    // number too.
    EXPECT_EQ(load.config.serviceIds.size(), 21u);
    // The local ad service paces its interstitials: none in the launch's first minute, 45 s apart.
    EXPECT_DOUBLE_EQ(load.config.adTiming.interstitialMinPlaySeconds, 60);
    // The ad service's own pacing test uses the same 60 and 45, so a change of the game's values
    // should be looked at in both places.
    EXPECT_DOUBLE_EQ(load.config.adTiming.interstitialGapSeconds, 45);
}

TEST(ServicesConfig, AMissingFileIsAnErrorNamingIt) {
    // A missing file comes back as a failed load with the path in its error, just as bad text
    // does.
    ServicesConfigLoad load = loadServicesConfigFile("/nonexistent/services.json");
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.error.find("/nonexistent/services.json"), std::string::npos);
}

} // namespace
} // namespace rr
