/*
 * Ties the names the game uses for its leaderboard and achievements to the identifiers in the
 * services configuration. One rule table drives both the achievement titles and the check for
 * missing identifiers, so a rule added there reaches both. Lookups fall back to the name itself,
 * which means an unconfigured entry still yields a usable string.
 */
#include "game/services/ServiceIds.h"

#include "engine/core/Engine.h"
#include "engine/services/ServicesConfig.h"
#include "game/names/Values.h"

namespace rr {

namespace {
constexpr std::string_view kDied = Values::achievementDied;
constexpr std::string_view kGem = Values::achievementGem;
constexpr std::string_view kStage = Values::stage;
using S = ServiceIds;
} // namespace

// The array size is fixed at 20 here and in the header, and both must change with the list. With
// too few entries the rest would be filled with empty rules, each titled "Earn 0 gems".
const std::array<AchievementRule, 20> kAchievementRules = {{
    {kStage, 20, S::achievement_level_20_clear},
    {kStage, 50, S::achievement_level_50_clear},
    {kStage, 100, S::achievement_level_100_clear},
    {kStage, 150, S::achievement_level_150_clear},
    {kStage, 200, S::achievement_level_200_clear},
    {kDied, 10, S::achievement_10_died},
    {kDied, 20, S::achievement_20_died},
    {kDied, 50, S::achievement_50_died},
    {kDied, 100, S::achievement_100_died},
    {kDied, 200, S::achievement_200_died},
    {kDied, 500, S::achievement_500_died},
    {kGem, 10, S::achievement_10_gem_earned},
    {kGem, 20, S::achievement_20_gem_earned},
    {kGem, 50, S::achievement_50_gem_earned},
    {kGem, 100, S::achievement_100_gem_earned},
    {kGem, 200, S::achievement_200_gem_earned},
    {kGem, 500, S::achievement_500_gem_earned},
    {kGem, 1000, S::achievement_1000_gem_earned},
    {kGem, 2000, S::achievement_2000_gem_earned},
    {kGem, 5000, S::achievement_5000_gem_earned},
}};

std::string serviceId(const ServicesConfig& config, std::string_view name) {
    auto it = config.serviceIds.find(std::string(name));
    // An identifier that is configured but empty is returned as it is; only an absent name falls
    // back.
    return it != config.serviceIds.end() ? it->second : std::string(name);
}

std::string serviceId(const Engine& engine, std::string_view name) {
    if (const auto* config = engine.service<ServicesConfig>()) return serviceId(*config, name);
    return std::string(name);
}

std::vector<std::pair<std::string, std::string>> leaderboardTitles(const ServicesConfig& config) {
    return {{"Highest level", serviceId(config, S::leaderboard_highest_level)}};
}

std::vector<std::pair<std::string, std::string>> achievementTitles(const ServicesConfig& config) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const AchievementRule& r : kAchievementRules) {
        std::string n = std::to_string(r.threshold);
        // The stage rule with threshold 20 becomes "Clear level 20" and the died rule with 10
        // becomes "Fall 10 times". Any other key gets the gem wording, so a new kind of rule needs
        // its own branch.
        std::string title = r.key == kStage ? "Clear level " + n : r.key == kDied ? "Fall " + n + " times" : "Earn " + n + " gems";
        out.emplace_back(std::move(title), serviceId(config, r.name));
    }
    return out;
}

// The returned views refer to the constant names in ServiceIds, not to the configuration, so they
// stay valid after it is gone.
std::vector<std::string_view> missingServiceIds(const ServicesConfig& config) {
    std::vector<std::string_view> missing;
    if (!config.serviceIds.count(std::string(S::leaderboard_highest_level))) missing.push_back(S::leaderboard_highest_level);
    for (const AchievementRule& r : kAchievementRules)
        if (!config.serviceIds.count(std::string(r.name))) missing.push_back(r.name);
    return missing;
}

} // namespace rr
