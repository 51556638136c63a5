#pragma once
// Reading the authored pattern files (obstacles, bonus gems): a JSON object with a "groups" list,
// each group an object with a "patterns" list, each pattern an object whose list of [x, y] points
// sits under the layout's key. Comments (// and /* */) are allowed. Every message names the file
// and the place: "file: group 3, pattern 2, point 1: ...".

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/content/ContentReader.h"

namespace rr {

/// What one kind of pattern file holds.
struct PatternFileLayout {
    std::string_view pointsKey;  ///< the key of a pattern's point list: "obstacles", "gems"
    std::string_view pointNoun;  ///< one point in messages: "obstacle", "gem"
    int firstGroup = 0;          ///< the groups the file lists, in order, firstGroup to lastGroup
    int lastGroup = 13;
    float minX = 0, maxX = 0;    ///< where points may lie: x along the side, y above the ramp
    float minY = 0, maxY = 0;
};

/// The most points one pattern, and one file, may hold: far above any authored pattern (a few
/// dozen points) and file (a few hundred), low enough that a level setup stays quick.
inline constexpr std::size_t kMaxPatternPoints = 1000;
inline constexpr std::size_t kMaxPatternFilePoints = 20000;

/// The points of every pattern of every group, indexed by group number (positions below the
/// layout's first group stay empty).
using PatternPoints = std::vector<std::vector<std::vector<Vec2>>>;

/// Reads and checks the file's groups; false with the reader's error naming the place on the first problem.
bool readPatternGroups(const ContentReader& reader, const PatternFileLayout& layout, PatternPoints& out);

/// "group g[, pattern k[, point i]]".
std::string patternPlace(int group, int pattern = -1, int point = -1);
/// "expected 14 groups (0 to 13), found n".
std::string groupCountText(const PatternFileLayout& layout, std::size_t found);
/// "has 1200 obstacles, more than the 1000 a pattern may hold", or for the whole file (`inFile`)
/// "has 20001 obstacles or more, more than the 20000 a file may hold".
std::string tooManyPointsText(const PatternFileLayout& layout, std::size_t count, bool inFile);
/// What is wrong with one point's position ("x is 19.8, outside 0 to 19.5"), or an empty string.
std::string checkPatternPoint(Vec2 p, const PatternFileLayout& layout);

/// Checks groups already in memory, indexed by group number: as many positions as the layout's
/// last group needs, each listed group with a pattern, each pattern with a point, every point
/// within bounds. `patternsOf(group)` gives a group's patterns, `pointsOf(pattern)` a pattern's
/// points. Returns the first problem or an empty string.
template <class Group, class PatternsOf, class PointsOf>
std::string validatePatternGroups(const std::vector<Group>& groups, const PatternFileLayout& layout,
                                  std::string_view source, PatternsOf patternsOf, PointsOf pointsOf);

/// The file's content read into a load result (fields `groups`, one per group number, and
/// `error`): add(group, points) appends one pattern of points to a group.
template <class Load, class AddPattern>
Load readPatternLoad(const ContentReader& reader, const PatternFileLayout& layout, AddPattern add) {
    Load load;
    PatternPoints points;
    if (!readPatternGroups(reader, layout, points)) {
        load.error = reader.error();
        return load;
    }
    load.groups.resize(points.size());
    for (std::size_t g = 0; g < points.size(); ++g)
        for (auto& pattern : points[g]) add(load.groups[g], std::move(pattern));
    return load;
}

/// "source: group g, pattern k: has 1200 obstacles, more than the 1000 a pattern may hold", or
/// with group -1 the same for the whole file.
std::string tooManyPointsMessage(std::string_view source, const PatternFileLayout& layout, int group, int pattern,
                                 std::size_t count);

template <class Group, class PatternsOf, class PointsOf>
std::string validatePatternGroups(const std::vector<Group>& groups, const PatternFileLayout& layout,
                                  std::string_view source, PatternsOf patternsOf, PointsOf pointsOf) {
    auto at = [&](const std::string& place, const std::string& what) {
        return std::string(source) + ": " + (place.empty() ? "" : place + ": ") + what;
    };
    if (groups.size() != static_cast<std::size_t>(layout.lastGroup + 1)) {
        const std::size_t first = static_cast<std::size_t>(layout.firstGroup);
        return at({}, groupCountText(layout, groups.size() > first ? groups.size() - first : 0));
    }
    std::size_t total = 0;
    for (int g = layout.firstGroup; g <= layout.lastGroup; ++g) {
        const auto& patterns = patternsOf(groups[static_cast<std::size_t>(g)]);
        if (patterns.empty()) return at(patternPlace(g), "has no pattern");
        for (int k = 0; k < static_cast<int>(patterns.size()); ++k) {
            const auto& points = pointsOf(patterns[static_cast<std::size_t>(k)]);
            if (points.empty()) return at(patternPlace(g, k), "has no " + std::string(layout.pointNoun));
            if (points.size() > kMaxPatternPoints) return at(patternPlace(g, k), tooManyPointsText(layout, points.size(), false));
            total += points.size();
            if (total > kMaxPatternFilePoints) return at({}, tooManyPointsText(layout, total, true));
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                if (auto e = checkPatternPoint(points[static_cast<std::size_t>(i)], layout); !e.empty())
                    return at(patternPlace(g, k, i), e);
        }
    }
    return {};
}

} // namespace rr
