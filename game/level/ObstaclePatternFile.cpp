/*
 * Binds the shared pattern reader and checker to obstacle patterns. Text and file input differ
 * only in the ContentReader they build and then both go through readPatterns, while groups already
 * in memory skip the reader; all three paths take their group range and bounds from the one
 * layout.
 */
#include "game/level/ObstaclePatternFile.h"

#include "game/level/PatternFileReader.h"
#include "game/names/ContentPath.h"

namespace rr {

namespace {

// Values follow the field order of PatternFileLayout. Group 0 counts, so 14 groups end at 14 - 1 =
// 13.
constexpr PatternFileLayout kObstacleLayout{
    "obstacles", "obstacle", 0, kObstacleGroupCount - 1, kPatternMinX, kPatternMaxX, kPatternMinY, kPatternMaxY,
};

ObstaclePatternLoad readPatterns(const ContentReader& reader) {
    return readPatternLoad<ObstaclePatternLoad>(reader, kObstacleLayout, [](auto& group, std::vector<Vec2> points) {
        group.ObstaclePatterns.push_back(ObstaclePattern{std::move(points)});
    });
}

} // namespace

ObstaclePatternLoad parseObstaclePatterns(std::string_view text, std::string_view source) {
    return readPatterns(ContentReader(text, std::string(source)));
}

ObstaclePatternLoad loadObstaclePatternFile(const std::filesystem::path& file) { return readPatterns(ContentReader::fromFile(file)); }

std::string validateObstaclePatterns(const std::vector<ObstaclePatternGroup>& groups, std::string_view source) {
    return validatePatternGroups(
        groups, kObstacleLayout, source, [](const ObstaclePatternGroup& g) -> const auto& { return g.ObstaclePatterns; },
        [](const ObstaclePattern& p) -> const auto& { return p.Obstacles; });
}

std::filesystem::path obstaclePatternFile() { return contentFile("obstacle_patterns.json"); }

} // namespace rr
