#include "game/level/ObstaclePatternFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/DecimalText.h"
#include "game/level/ContentPath.h"

namespace rr {

namespace {

using nlohmann::json;

std::string where(std::string_view source, int group, int pattern = -1, int point = -1) {
    std::string s(source);
    s += ": group " + std::to_string(group);
    if (pattern >= 0) s += ", pattern " + std::to_string(pattern);
    if (point >= 0) s += ", point " + std::to_string(point);
    return s;
}

std::string checkPoint(Vec2 p, std::string_view source, int g, int k, int i) {
    auto outside = [&](const char* axis, float v, float lo, float hi) {
        return where(source, g, k, i) + ": " + axis + " is " + decimalText(v) + ", outside " + decimalText(lo) +
               " to " + decimalText(hi);
    };
    if (!std::isfinite(p.x) || p.x < kPatternMinX || p.x > kPatternMaxX) return outside("x", p.x, kPatternMinX, kPatternMaxX);
    if (!std::isfinite(p.y) || p.y < kPatternMinY || p.y > kPatternMaxY) return outside("y", p.y, kPatternMinY, kPatternMaxY);
    return {};
}

// Reads one [x, y] point; an error names the place.
bool readPoint(const json& j, Vec2& out, std::string& error, std::string_view source, int g, int k, int i) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = where(source, g, k, i) + ": a point is [x, y] with two numbers, found " + j.dump();
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

} // namespace

ObstaclePatternLoad parseObstaclePatterns(std::string_view text, std::string_view source) {
    ObstaclePatternLoad load;
    json root;
    try {
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::exception& e) {  // a syntax error, or a number too large to hold
        load.error = std::string(source) + ": not valid JSON (" + e.what() + ")";
        return load;
    }
    if (!root.is_object() || !root.contains("groups") || !root["groups"].is_array()) {
        load.error = std::string(source) + ": expected an object with a \"groups\" list";
        return load;
    }
    const json& groups = root["groups"];
    if (groups.size() != kObstacleGroupCount) {
        load.error = std::string(source) + ": expected " + std::to_string(kObstacleGroupCount) +
                     " groups (0 to 13), found " + std::to_string(groups.size());
        return load;
    }
    load.groups.resize(groups.size());
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        const json& group = groups[static_cast<std::size_t>(g)];
        if (!group.is_object() || !group.contains("patterns") || !group["patterns"].is_array()) {
            load.error = where(source, g) + ": expected an object with a \"patterns\" list";
            return load;
        }
        if (group.contains("group") && !(group["group"].is_number_integer() && group["group"].get<int>() == g)) {
            load.error = where(source, g) + ": \"group\" says " + group["group"].dump() + "; groups must be listed 0 to 13 in order";
            return load;
        }
        const json& patterns = group["patterns"];
        auto& out = load.groups[static_cast<std::size_t>(g)].ObstaclePatterns;
        out.resize(patterns.size());
        for (int k = 0; k < static_cast<int>(patterns.size()); ++k) {
            const json& pattern = patterns[static_cast<std::size_t>(k)];
            if (!pattern.is_object() || !pattern.contains("obstacles") || !pattern["obstacles"].is_array()) {
                load.error = where(source, g, k) + ": expected an object with an \"obstacles\" list";
                return load;
            }
            const json& points = pattern["obstacles"];
            auto& dst = out[static_cast<std::size_t>(k)].Obstacles;
            dst.resize(points.size());
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                if (!readPoint(points[static_cast<std::size_t>(i)], dst[static_cast<std::size_t>(i)], load.error, source, g, k, i))
                    return load;
        }
    }
    load.error = validateObstaclePatterns(load.groups, source);
    return load;
}

ObstaclePatternLoad loadObstaclePatternFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ObstaclePatternLoad load;
        load.error = file.string() + ": cannot be read";
        return load;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseObstaclePatterns(text.str(), file.string());
}

std::string validateObstaclePatterns(const std::vector<ObstaclePatternGroup>& groups, std::string_view source) {
    if (groups.size() != kObstacleGroupCount)
        return std::string(source) + ": expected " + std::to_string(kObstacleGroupCount) + " groups (0 to 13), found " +
               std::to_string(groups.size());
    for (int g = 0; g < kObstacleGroupCount; ++g) {
        const auto& patterns = groups[static_cast<std::size_t>(g)].ObstaclePatterns;
        if (patterns.empty()) return where(source, g) + ": has no pattern";
        for (int k = 0; k < static_cast<int>(patterns.size()); ++k) {
            const auto& points = patterns[static_cast<std::size_t>(k)].Obstacles;
            if (points.empty()) return where(source, g, k) + ": has no obstacle";
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                if (auto e = checkPoint(points[static_cast<std::size_t>(i)], source, g, k, i); !e.empty()) return e;
        }
    }
    return {};
}

std::filesystem::path obstaclePatternFile() { return contentFile("obstacle_patterns.json"); }

} // namespace rr
