#pragma once
// The authored gem patterns of bonus floors, read from content/bonus_patterns.json and checked:
//
//   {"groups": [
//     {"group": 1, "patterns": [{"gems": [[2.0, 0.0], [3.0, 0.0]]}, ...]},
//     ... groups 1 to 13 in order ...
//   ]}
//
// Each point is [x, y]: x the distance along the side from its start, y the height above the ramp.
// Bonus floors take their groups from the stage table, which never names group 0, so the file
// starts at group 1; in memory the groups are indexed by group number and position 0 stays empty.
// Comments (// and /* */) are allowed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/BonusFloor.h"

namespace rr {

/// Gems lie on the side (0 to 20 along it) and no higher than a double jump carries the car.
inline constexpr float kBonusGemMinX = 0.0f;
inline constexpr float kBonusGemMaxX = 20.0f;
inline constexpr float kBonusGemMinY = 0.0f;
inline constexpr float kBonusGemMaxY = 8.0f;
/// Positions of the group list: group numbers 0 to 13, of which 1 to 13 are used.
inline constexpr int kBonusGroupCount = 14;

struct BonusPatternLoad {
    std::vector<BonusGemsPatternGroup> groups;  ///< indexed by group number, 0 to 13
    std::string error;                          ///< empty when the file was read and every check passed
    bool ok() const { return error.empty(); }
};

/// Reads the pattern text; `source` names the file in messages ("file: group 3, pattern 2, point 1: ...").
BonusPatternLoad parseBonusPatterns(std::string_view json, std::string_view source);
/// Reads and checks a pattern file.
BonusPatternLoad loadBonusPatternFile(const std::filesystem::path& file);
/// Checks groups already in memory: 14 positions, groups 1 to 13 each with a pattern, every
/// pattern with a gem within bounds. Returns the first problem or an empty string.
std::string validateBonusPatterns(const std::vector<BonusGemsPatternGroup>& groups,
                                  std::string_view source = "the bonus gem patterns");
/// content/bonus_patterns.json, found by contentFile().
std::filesystem::path bonusPatternFile();

} // namespace rr
