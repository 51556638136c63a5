/*
 * Walks a pattern file's JSON from the root through groups and patterns down to points, and stops
 * at the first problem with a message that names its place. readPatternGroups sizes the output and
 * starts a GroupsReader, whose file, group and pattern methods each check the keys and counts of
 * their level before going one level down. The layout supplies the key, noun, group range and
 * bounds, so one reader serves different kinds of pattern. The text helpers and checkPatternPoint
 * stand apart from the JSON, so they also work on points already in memory.
 */
#include "game/level/PatternFileReader.h"

#include <cmath>
#include <limits>

#include "engine/base/DecimalText.h"

namespace rr {

namespace {

// "an \"obstacles\" list", "a \"gems\" list".
std::string listNamed(std::string_view key) {
    const bool vowel = !key.empty() && std::string_view("aeiou").find(key.front()) != std::string_view::npos;
    return std::string(vowel ? "an" : "a") + " \"" + std::string(key) + "\" list";
}

// Beyond a float's range is infinite, and so outside the side.
float asFloat(double v) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Converting a double beyond the float range is undefined behaviour, so such values become
    // infinity here and checkPatternPoint then rejects them.
    if (std::fabs(v) > std::numeric_limits<float>::max()) return v > 0 ? kInf : -kInf;
    return static_cast<float>(v);
}

// One [x, y] point within the layout's bounds.
bool readPoint(const ContentValue& v, const PatternFileLayout& layout, Vec2& out) {
    std::size_t n = 0;
    // The order matters: list(n) must have set n before it is compared, and the items are looked
    // at only once there are known to be two. They get an empty place because only their type is
    // asked for.
    if (!v.isList() || !v.list(n) || n != 2 || !v.item(0, {}).isNumber() || !v.item(1, {}).isNumber())
        return v.fail("a point is [x, y] with two numbers, found " + v.shown());
    double x = 0, y = 0;
    if (!v.item(0, v.place()).number(x) || !v.item(1, v.place()).number(y)) return false;
    out = {asFloat(x), asFloat(y)};
    // The bounds are tested on the stored float values, after the conversion, so what is checked
    // is what the game gets.
    const std::string outside = checkPatternPoint(out, layout);
    return outside.empty() || v.fail(outside);
}

// Reads what the file holds, group by group; the counts are checked as they are read, so a file
// with a huge pattern stops before its points are stored.
struct GroupsReader {
    const PatternFileLayout& layout;
    PatternPoints& out;
    // Points counted so far over all groups of the file, not just the current one.
    std::size_t total = 0;

    bool pattern(const ContentValue& pattern, std::vector<Vec2>& points) {
        const std::string expected = "expected an object with " + listNamed(layout.pointsKey);
        auto readPoints = [&](const ContentValue& value) {
            // The list takes the pattern's place, so its messages name the group and pattern.
            const ContentValue list = value.at(pattern.place());
            std::size_t count = 0;
            if (!list.list(count, expected)) return false;
            if (count == 0) return list.fail("has no " + std::string(layout.pointNoun));
            // Checked before the resize below, so an oversized list costs no memory for its
            // points.
            if (count > kMaxPatternPoints) return list.fail(tooManyPointsText(layout, count, false));
            total += count;
            // The limit belongs to the whole file, so the place is emptied and the message blames
            // no single pattern.
            if (total > kMaxPatternFilePoints) return list.at({}).fail(tooManyPointsText(layout, total, true));
            points.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                if (!readPoint(list.item(i, pattern.place() + ", point " + std::to_string(i)), layout, points[i]))
                    return false;
            return true;
        };
        return pattern.fields({{layout.pointsKey, readPoints, expected}}, "a key of a pattern", expected);
    }

    bool group(const ContentValue& group, int g) {
        const std::string expected = "expected an object with a \"patterns\" list";
        auto number = [&](const ContentValue& v) {
            long long said = 0;
            // The entry's position decides which group is expected, so a skipped, repeated or
            // swapped group fails here. In a layout starting at 1, the second entry must say 2.
            if (v.isNumber() && v.integer(said) && said == g) return true;
            return v.at(group.place())
                .fail("\"group\" says " + v.shown() + "; groups must be listed " + std::to_string(layout.firstGroup) +
                      " to " + std::to_string(layout.lastGroup) + " in order");
        };
        auto patterns = [&](const ContentValue& value) {
            const ContentValue list = value.at(group.place());
            std::size_t n = 0;
            if (!list.list(n, expected)) return false;
            if (n == 0) return list.fail("has no pattern");
            // Indexing by group number relies on readPatternGroups having sized the list to
            // lastGroup + 1.
            auto& dst = out[static_cast<std::size_t>(g)];
            dst.resize(n);
            for (std::size_t k = 0; k < n; ++k)
                if (!pattern(list.item(k, patternPlace(g, static_cast<int>(k))), dst[k])) return false;
            return true;
        };
        return group.fields({{"group", number}, {"patterns", patterns, expected}}, "a key of a group", expected);
    }

    bool file(const ContentValue& root) {
        const std::string expected = "expected an object with a \"groups\" list";
        // A layout from 1 to 13 gives 13 entries, one from 0 to 13 gives 14.
        const std::size_t count = static_cast<std::size_t>(layout.lastGroup - layout.firstGroup + 1);
        auto groups = [&](const ContentValue& value) {
            const ContentValue list = value.at({});
            std::size_t n = 0;
            if (!list.list(n, expected)) return false;
            if (n != count) return list.fail(groupCountText(layout, n));
            for (std::size_t entry = 0; entry < count; ++entry) {
                // Entry 0 is the layout's first group, so with firstGroup 1 entry 4 is stored as
                // group 5.
                const int g = layout.firstGroup + static_cast<int>(entry);
                if (!group(list.item(entry, patternPlace(g)), g)) return false;
            }
            return true;
        };
        return root.fields({{"groups", groups, expected}}, "a key of a pattern file", expected);
    }
};

} // namespace

// A negative pattern or point is left out, so the same text can name a group, a pattern or a
// point: 3, 2, 1 gives "group 3, pattern 2, point 1", and 3, -1, -1 just "group 3".
std::string patternPlace(int group, int pattern, int point) {
    std::string s = "group " + std::to_string(group);
    if (pattern >= 0) s += ", pattern " + std::to_string(pattern);
    if (point >= 0) s += ", point " + std::to_string(point);
    return s;
}

std::string groupCountText(const PatternFileLayout& layout, std::size_t found) {
    return "expected " + std::to_string(layout.lastGroup - layout.firstGroup + 1) + " groups (" +
           std::to_string(layout.firstGroup) + " to " + std::to_string(layout.lastGroup) + "), found " +
           std::to_string(found);
}

std::string tooManyPointsText(const PatternFileLayout& layout, std::size_t count, bool inFile) {
    const std::string noun = std::string(layout.pointNoun) + "s";
    // Reading stops as soon as the running total passes the limit, so the true total is unknown
    // and the text says "or more".
    if (inFile)
        return "has " + std::to_string(count) + " " + noun + " or more, more than the " +
               std::to_string(kMaxPatternFilePoints) + " a file may hold";
    return "has " + std::to_string(count) + " " + noun + ", more than the " + std::to_string(kMaxPatternPoints) +
           " a pattern may hold";
}

std::string checkPatternPoint(Vec2 p, const PatternFileLayout& layout) {
    auto outside = [&](const char* axis, float v, float lo, float hi) {
        return std::string(axis) + " is " + decimalText(v) + ", outside " + decimalText(lo) + " to " + decimalText(hi);
    };
    // A NaN makes both comparisons false, so isfinite is what catches it. The limits themselves
    // are allowed. When both axes are wrong, x is the one reported.
    if (!std::isfinite(p.x) || p.x < layout.minX || p.x > layout.maxX) return outside("x", p.x, layout.minX, layout.maxX);
    if (!std::isfinite(p.y) || p.y < layout.minY || p.y > layout.maxY) return outside("y", p.y, layout.minY, layout.maxY);
    return {};
}

bool readPatternGroups(const ContentReader& reader, const PatternFileLayout& layout, PatternPoints& out) {
    // Replaces earlier contents and leaves the positions below firstGroup empty. After a failure
    // the list may be partly filled, so it is usable only when the result is true.
    out.assign(static_cast<std::size_t>(layout.lastGroup + 1), {});
    GroupsReader groups{layout, out};
    return groups.file(reader.root());
}

} // namespace rr
