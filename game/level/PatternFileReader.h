#pragma once
// Reading the authored pattern files (obstacles, bonus gems): a JSON object with a "groups" list,
// each group an object with a "patterns" list, each pattern an object whose list of [x, y] points
// sits under the layout's key. Comments (// and /* */) are allowed. Every message names the file
// and the place: "file: group 3, pattern 2, point 1: ...".

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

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

/// The points of every pattern of every group, indexed by group number (positions below the
/// layout's first group stay empty).
using PatternPoints = std::vector<std::vector<std::vector<Vec2>>>;

/// Reads and checks the text; false with `error` naming the place on the first problem.
bool readPatternGroups(std::string_view text, std::string_view source, const PatternFileLayout& layout,
                       PatternPoints& out, std::string& error);
/// The whole file as text; false with "file: cannot be read".
bool readPatternText(const std::filesystem::path& file, std::string& text, std::string& error);

/// "source: group g[, pattern k[, point i]]".
std::string patternPlace(std::string_view source, int group, int pattern = -1, int point = -1);
/// "source: expected 14 groups (0 to 13), found n".
std::string groupCountMessage(std::string_view source, const PatternFileLayout& layout, std::size_t found);

/// Checks groups already in memory, indexed by group number: as many positions as the layout's
/// last group needs, each listed group with a pattern, each pattern with a point, every point
/// within bounds. `patternsOf(group)` gives a group's patterns, `pointsOf(pattern)` a pattern's
/// points. Returns the first problem or an empty string.
template <class Group, class PatternsOf, class PointsOf>
std::string validatePatternGroups(const std::vector<Group>& groups, const PatternFileLayout& layout,
                                  std::string_view source, PatternsOf patternsOf, PointsOf pointsOf);

/// The text read into a load result (fields `groups`, one per group number, and `error`):
/// add(group, points) appends one pattern of points to a group.
template <class Load, class AddPattern>
Load parsePatternLoad(std::string_view text, std::string_view source, const PatternFileLayout& layout, AddPattern add) {
    Load load;
    PatternPoints points;
    if (!readPatternGroups(text, source, layout, points, load.error)) return load;
    load.groups.resize(points.size());
    for (std::size_t g = 0; g < points.size(); ++g)
        for (auto& pattern : points[g]) add(load.groups[g], std::move(pattern));
    return load;
}

/// The file read and handed to parse(text, source), or a load naming the unreadable file.
template <class Load, class Parse>
Load loadPatternFile(const std::filesystem::path& file, Parse parse) {
    std::string text;
    Load load;
    if (!readPatternText(file, text, load.error)) return load;
    return parse(text, file.string());
}

/// One point's bounds; an empty string when it lies within them.
std::string checkPatternPoint(Vec2 p, const PatternFileLayout& layout, std::string_view source, int group, int pattern,
                              int point);

template <class Group, class PatternsOf, class PointsOf>
std::string validatePatternGroups(const std::vector<Group>& groups, const PatternFileLayout& layout,
                                  std::string_view source, PatternsOf patternsOf, PointsOf pointsOf) {
    if (groups.size() != static_cast<std::size_t>(layout.lastGroup + 1)) {
        const std::size_t first = static_cast<std::size_t>(layout.firstGroup);
        return groupCountMessage(source, layout, groups.size() > first ? groups.size() - first : 0);
    }
    for (int g = layout.firstGroup; g <= layout.lastGroup; ++g) {
        const auto& patterns = patternsOf(groups[static_cast<std::size_t>(g)]);
        if (patterns.empty()) return patternPlace(source, g) + ": has no pattern";
        for (int k = 0; k < static_cast<int>(patterns.size()); ++k) {
            const auto& points = pointsOf(patterns[static_cast<std::size_t>(k)]);
            if (points.empty()) return patternPlace(source, g, k) + ": has no " + std::string(layout.pointNoun);
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                if (auto e = checkPatternPoint(points[static_cast<std::size_t>(i)], layout, source, g, k, i); !e.empty())
                    return e;
        }
    }
    return {};
}

} // namespace rr
