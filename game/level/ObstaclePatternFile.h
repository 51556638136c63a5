#pragma once
// The authored obstacle patterns, read from content/obstacle_patterns.json and checked:
//
//   {"groups": [
//     {"group": 0, "patterns": [{"obstacles": [[8.0, 0.0], [14.0, 0.0]]}, ...]},
//     ... groups 0 to 13 in order ...
//   ]}
//
// Each point is [x, y]: x the distance along the side from its start, y the height above the ramp.
// Comments (// and /* */) are allowed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/ObstaclePattern.h"

namespace rr {

class Engine;

/// Points must lie within these bounds: an obstacle at 19.8 or more along the side is never released.
inline constexpr float kPatternMinX = 0.0f;
inline constexpr float kPatternMaxX = 19.5f;
inline constexpr float kPatternMinY = 0.0f;
inline constexpr float kPatternMaxY = 10.0f;

struct ObstaclePatternLoad {
    std::vector<ObstaclePatternGroup> groups;
    std::string error;  ///< empty when the file was read and every check passed
    bool ok() const { return error.empty(); }
};

/// Reads the pattern text; `source` names the file in messages ("file: group 3, pattern 2, point 1: ...").
ObstaclePatternLoad parseObstaclePatterns(std::string_view json, std::string_view source);
/// Reads and checks a pattern file.
ObstaclePatternLoad loadObstaclePatternFile(const std::filesystem::path& file);
/// Checks groups already in memory: 14 groups, none empty, every point within bounds. Returns the
/// first problem (naming source, group, pattern and point) or an empty string.
std::string validateObstaclePatterns(const std::vector<ObstaclePatternGroup>& groups,
                                     std::string_view source = "the obstacle patterns");
/// content/obstacle_patterns.json, found by contentFile().
std::filesystem::path obstaclePatternFile();

} // namespace rr
