#include "game/scenery/ColorThemeFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/level/ContentFile.h"
#include "game/level/ContentPath.h"

namespace rr {

namespace {

using nlohmann::json;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool parseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

struct ThemeReader {
    const json& theme;
    std::string place;
    std::string& error;

    bool color(const char* key, Color& out) {
        if (!theme.contains(key)) return fail(std::string("has no \"") + key + "\" colour");
        const json& v = theme[key];
        if (!v.is_string() || !parseHexColor(v.get<std::string>(), out))
            return fail(std::string("\"") + key + "\" must be a colour \"#rrggbb\" or \"#rrggbbaa\", found " + v.dump());
        return true;
    }
    bool hueRange(float& lo, float& hi) {
        const json* v = theme.contains("pillarHue") ? &theme["pillarHue"] : nullptr;
        if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return fail("\"pillarHue\" must be [low, high] with two numbers");
        lo = (*v)[0].get<float>();
        hi = (*v)[1].get<float>();
        if (!std::isfinite(lo) || !std::isfinite(hi) || lo < 0 || hi > 1 || lo > hi)
            return fail("\"pillarHue\" must rise within 0 to 1, found " + v->dump());
        return true;
    }
    bool fail(const std::string& what) {
        error = place + ": " + what;
        return false;
    }
};

std::shared_ptr<Material> litMaterial(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

} // namespace

ColorThemeLoad parseColorThemes(std::string_view text, std::string_view source) {
    ColorThemeLoad load;
    json root;
    if (!parseContentJson(text, source, root, load.error)) return load;
    if (!root.is_object() || !root.contains("themes") || !root["themes"].is_array() || root["themes"].empty()) {
        load.error = std::string(source) + ": expected an object with a non-empty \"themes\" list";
        return load;
    }
    if (root.contains("stagesPerTheme")) {
        const json& n = root["stagesPerTheme"];
        if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > 1000) {
            load.error = std::string(source) + ": \"stagesPerTheme\" must be a whole number from 1 to 1000, found " + n.dump();
            return load;
        }
        load.stagesPerTheme = n.get<int>();
    }
    const json& themes = root["themes"];
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const json& t = themes[i];
        std::string place = std::string(source) + ": theme " + std::to_string(i);
        if (!t.is_object()) {
            load.error = place + ": expected an object";
            return load;
        }
        if (t.contains("name") && t["name"].is_string()) place += " (" + t["name"].get<std::string>() + ")";
        ThemeReader read{t, place, load.error};
        ColorGroup g;
        Color skyTop, tower;
        if (!read.color("pillar", g.Pillar) || !read.color("plane", g.Plane) || !read.color("obstacle", g.Obstalce) ||
            !read.color("stair", g.Stair) || !read.color("text", g.Text) || !read.color("character", g.Character) ||
            !read.color("finish", g.FinishTrans) || !read.color("skyTop", skyTop) ||
            !read.color("skyHorizon", g.SkyHorizon) || !read.color("backgroundTower", tower) ||
            !read.hueRange(g.PillarChangeMin, g.PillarChangeMax)) {
            load.themes.clear();
            return load;
        }
        g.SkyBox = litMaterial(skyTop);
        g.BackgroundTower = litMaterial(tower);
        load.themes.push_back(std::move(g));
    }
    return load;
}

ColorThemeLoad loadColorThemeFile(const std::filesystem::path& file) {
    std::string text;
    ColorThemeLoad load;
    if (!readContentText(file, text, load.error)) return load;
    return parseColorThemes(text, file.string());
}

std::filesystem::path colorThemeFile() { return contentFile("color_themes.json"); }

int colorThemeForStage(int stage, int stagesPerTheme, int themeCount) {
    if (themeCount <= 0 || stage < 1 || stagesPerTheme < 1) return 0;
    return ((stage - 1) / stagesPerTheme) % themeCount;
}

} // namespace rr
