#pragma once
// The game service's leaderboard and achievements by the names the game uses; their identifier
// values come from the services configuration ("serviceIds").

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class Engine;
struct ServicesConfig;

struct ServiceIds {
    static constexpr std::string_view leaderboard_highest_level = "leaderboard_highest_level";
    static constexpr std::string_view achievement_level_20_clear = "achievement_level_20_clear";
    static constexpr std::string_view achievement_level_50_clear = "achievement_level_50_clear";
    static constexpr std::string_view achievement_level_100_clear = "achievement_level_100_clear";
    static constexpr std::string_view achievement_level_150_clear = "achievement_level_150_clear";
    static constexpr std::string_view achievement_level_200_clear = "achievement_level_200_clear";
    static constexpr std::string_view achievement_10_died = "achievement_10_died";
    static constexpr std::string_view achievement_20_died = "achievement_20_died";
    static constexpr std::string_view achievement_50_died = "achievement_50_died";
    static constexpr std::string_view achievement_100_died = "achievement_100_died";
    static constexpr std::string_view achievement_200_died = "achievement_200_died";
    static constexpr std::string_view achievement_500_died = "achievement_500_died";
    static constexpr std::string_view achievement_10_gem_earned = "achievement_10_gem_earned";
    static constexpr std::string_view achievement_20_gem_earned = "achievement_20_gem_earned";
    static constexpr std::string_view achievement_50_gem_earned = "achievement_50_gem_earned";
    static constexpr std::string_view achievement_100_gem_earned = "achievement_100_gem_earned";
    static constexpr std::string_view achievement_200_gem_earned = "achievement_200_gem_earned";
    static constexpr std::string_view achievement_500_gem_earned = "achievement_500_gem_earned";
    static constexpr std::string_view achievement_1000_gem_earned = "achievement_1000_gem_earned";
    static constexpr std::string_view achievement_2000_gem_earned = "achievement_2000_gem_earned";
    static constexpr std::string_view achievement_5000_gem_earned = "achievement_5000_gem_earned";
};

/// An achievement the periodic check reports: the saved count it reads, the threshold, the name.
struct AchievementRule {
    std::string_view key;  ///< "Stage", "AchievementDied" or "AchievementGem"
    int threshold;
    std::string_view name;
};

/// Every achievement in the order the check reports them.
extern const std::array<AchievementRule, 20> kAchievementRules;

/// The configured identifier of a name; the name itself when the configuration has none.
std::string serviceId(const Engine& engine, std::string_view name);
std::string serviceId(const ServicesConfig& config, std::string_view name);

/// Titles and identifiers for the game service's screens.
std::vector<std::pair<std::string, std::string>> leaderboardTitles(const ServicesConfig& config);
std::vector<std::pair<std::string, std::string>> achievementTitles(const ServicesConfig& config);

/// Names the configuration gives no identifier for.
std::vector<std::string_view> missingServiceIds(const ServicesConfig& config);

} // namespace rr
