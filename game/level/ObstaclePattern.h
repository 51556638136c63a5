#pragma once
// Authored obstacle patterns: one group per difficulty group, each a list of patterns of points.

#include <vector>

#include "engine/base/Math.h"

namespace rr {

/// One floor's obstacles: x = distance along the side (0 to 20), y = height above the ramp.
struct ObstaclePattern {
    std::vector<Vec2> Obstacles;
};

struct ObstaclePatternGroup {
    std::vector<ObstaclePattern> ObstaclePatterns;
};

/// Difficulty groups the game needs: 0 (testing only) to 13.
inline constexpr int kObstacleGroupCount = 14;

} // namespace rr
