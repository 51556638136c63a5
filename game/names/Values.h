#pragma once
// Names the game looks up: saved keys, scene objects, object templates and tags.

#include <string>
#include <string_view>

namespace rr {

struct Values {
    static constexpr std::string_view stage = "Stage";
    static constexpr std::string_view canvas = "Canvas";
    static constexpr std::string_view towerPiece = "TowerPiece";
    static constexpr std::string_view finish = "Finish";
    static constexpr std::string_view obstacle = "Obstacle";
    static constexpr std::string_view obstacles = "Obstacles";
    static constexpr std::string_view character = "Character";
    static constexpr std::string_view pillar = "Pillar";
    static constexpr std::string_view plane = "Plane";
    static constexpr std::string_view stairs = "Stairs";
    static constexpr std::string_view sound = "Sound";
    static constexpr std::string_view notification = "Notification";
    static constexpr std::string_view backgroundTowers = "Background Towers";
    static constexpr std::string_view gem = "Gem";
    static constexpr std::string_view characterIndex = "CharacterIndex";
    static constexpr std::string_view achievementDied = "AchievementDied";
    static constexpr std::string_view achievementGem = "AchievementGem";
    static constexpr std::string_view firstLoadDateTime = "FirstLoadDateTime";
    static constexpr std::string_view day = "Day";
    static constexpr std::string_view selectIndex = "SelectIndex";
    static constexpr std::string_view boostbox = "boostbox";
    static constexpr std::string_view slowbox = "slowbox";
    static constexpr std::string_view unlockCharacter = "UNLOCK_C"; // + car number
    static constexpr std::string_view NOADS_START = "NOADS_START";
    static constexpr std::string_view NOADS_END = "NOADS_END";
    static constexpr std::string_view NOADS_REWARD = "NOADS_REWARD";
    static constexpr std::string_view ADS_COUNT = "VC_"; // + 0 or 1, videos watched toward car 10 or 11
    static constexpr std::string_view USER_GET_GEMS = "GET_GEM";
    /// A cleared stage not yet paid: the stage to play next and the run's gems, saved at the clear.
    static constexpr std::string_view OWED_STAGE = "OWED_STAGE";
    static constexpr std::string_view OWED_GEM = "OWED_GEM";
};

/// A key made of a prefix and a number in plain decimal: ("UNLOCK_C", 10) -> "UNLOCK_C10", ("D", -1) -> "D-1".
std::string numberedKey(std::string_view prefix, int n);

} // namespace rr
