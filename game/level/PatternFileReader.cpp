#include "game/level/PatternFileReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/DecimalText.h"

namespace rr {

namespace {

using nlohmann::json;

// Reads one [x, y] point; an error names the place.
bool readPoint(const json& j, Vec2& out, std::string& error, std::string_view source, int g, int k, int i) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = patternPlace(source, g, k, i) + ": a point is [x, y] with two numbers, found " + j.dump();
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// "an \"obstacles\" list", "a \"gems\" list".
std::string listNamed(std::string_view key) {
    const bool vowel = !key.empty() && std::string_view("aeiou").find(key.front()) != std::string_view::npos;
    return std::string(vowel ? "an" : "a") + " \"" + std::string(key) + "\" list";
}

} // namespace

std::string patternPlace(std::string_view source, int group, int pattern, int point) {
    std::string s(source);
    s += ": group " + std::to_string(group);
    if (pattern >= 0) s += ", pattern " + std::to_string(pattern);
    if (point >= 0) s += ", point " + std::to_string(point);
    return s;
}

std::string groupCountMessage(std::string_view source, const PatternFileLayout& layout, std::size_t found) {
    return std::string(source) + ": expected " + std::to_string(layout.lastGroup - layout.firstGroup + 1) + " groups (" +
           std::to_string(layout.firstGroup) + " to " + std::to_string(layout.lastGroup) + "), found " +
           std::to_string(found);
}

std::string checkPatternPoint(Vec2 p, const PatternFileLayout& layout, std::string_view source, int group, int pattern,
                              int point) {
    auto outside = [&](const char* axis, float v, float lo, float hi) {
        return patternPlace(source, group, pattern, point) + ": " + axis + " is " + decimalText(v) + ", outside " +
               decimalText(lo) + " to " + decimalText(hi);
    };
    if (!std::isfinite(p.x) || p.x < layout.minX || p.x > layout.maxX) return outside("x", p.x, layout.minX, layout.maxX);
    if (!std::isfinite(p.y) || p.y < layout.minY || p.y > layout.maxY) return outside("y", p.y, layout.minY, layout.maxY);
    return {};
}

bool readPatternGroups(std::string_view text, std::string_view source, const PatternFileLayout& layout,
                       PatternPoints& out, std::string& error) {
    json root;
    try {
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::exception& e) {  // a syntax error, or a number too large to hold
        error = std::string(source) + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    if (!root.is_object() || !root.contains("groups") || !root["groups"].is_array()) {
        error = std::string(source) + ": expected an object with a \"groups\" list";
        return false;
    }
    const json& groups = root["groups"];
    const std::size_t count = static_cast<std::size_t>(layout.lastGroup - layout.firstGroup + 1);
    if (groups.size() != count) {
        error = groupCountMessage(source, layout, groups.size());
        return false;
    }
    out.assign(static_cast<std::size_t>(layout.lastGroup + 1), {});
    for (std::size_t entry = 0; entry < count; ++entry) {
        const int g = layout.firstGroup + static_cast<int>(entry);
        const json& group = groups[entry];
        if (!group.is_object() || !group.contains("patterns") || !group["patterns"].is_array()) {
            error = patternPlace(source, g) + ": expected an object with a \"patterns\" list";
            return false;
        }
        if (group.contains("group") && !(group["group"].is_number_integer() && group["group"].get<int>() == g)) {
            error = patternPlace(source, g) + ": \"group\" says " + group["group"].dump() + "; groups must be listed " +
                    std::to_string(layout.firstGroup) + " to " + std::to_string(layout.lastGroup) + " in order";
            return false;
        }
        const json& patterns = group["patterns"];
        auto& dst = out[static_cast<std::size_t>(g)];
        dst.resize(patterns.size());
        for (int k = 0; k < static_cast<int>(patterns.size()); ++k) {
            const json& pattern = patterns[static_cast<std::size_t>(k)];
            if (!pattern.is_object() || !pattern.contains(layout.pointsKey) || !pattern[layout.pointsKey].is_array()) {
                error = patternPlace(source, g, k) + ": expected an object with " + listNamed(layout.pointsKey);
                return false;
            }
            const json& points = pattern[layout.pointsKey];
            auto& pts = dst[static_cast<std::size_t>(k)];
            pts.resize(points.size());
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                if (!readPoint(points[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i)], error, source, g, k, i))
                    return false;
        }
    }
    error = validatePatternGroups(out, layout, source, [](const auto& group) -> const auto& { return group; },
                                  [](const auto& pattern) -> const auto& { return pattern; });
    return error.empty();
}

bool readPatternText(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

} // namespace rr
