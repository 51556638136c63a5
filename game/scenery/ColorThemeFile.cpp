/*
 * Reads the tower's colour themes from JSON text or a file and picks the theme for a stage. Both
 * entry points hand a ContentReader to the same routine, which checks each field through small
 * callbacks that either store a value or report a failure at its place. The first failing theme
 * ends the reading, and the result then carries the reader's error and no themes. Callers
 * therefore check ok() before they use the list.
 */
#include "game/scenery/ColorThemeFile.h"

#include <cmath>

#include "engine/content/ContentReader.h"
#include "game/names/ContentPath.h"

namespace rr {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool parseHexColor(const std::string& s, Color& out) {
    // Only these two lengths pass, so the loop below finds a complete pair of digits at each step.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 1 and stays there for the six-digit form.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The pair "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// One colour field of a theme.
ContentValue::Field colorField(std::string_view key, Color& out) {
    // The callback keeps a reference to `out`, so the colour must outlive the reading of the
    // fields.
    return {key,
            [&out](const ContentValue& v) {
                std::string text;
                if (v.isString() && v.text(text) && parseHexColor(text, out)) return true;
                return v.fail("must be a colour \"#rrggbb\" or \"#rrggbbaa\", found " + v.shown());
            },
            {}};
}

bool readHueRange(const ContentValue& v, float& lo, float& hi) {
    std::size_t n = 0;
    // The types are probed first, so a wrong length or a non-number gets one message about the
    // whole pair; the values are read only afterwards.
    if (!v.isList() || !v.list(n) || n != 2 || !v.item(0, {}).isNumber() || !v.item(1, {}).isNumber())
        return v.fail("must be [low, high] with two numbers");
    if (!v.item(0, v.place()).number(lo) || !v.item(1, v.place()).number(hi)) return false;
    // Equal ends are accepted: [0.25, 0.25] passes and holds a single hue, while [0.5, 0.2] is
    // refused.
    if (lo < 0 || hi > 1 || lo > hi) return v.fail("must rise within 0 to 1, found " + v.shown());
    return true;
}

std::shared_ptr<Material> litMaterial(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

} // namespace

namespace {

ColorThemeLoad readColorThemes(const ContentReader& reader) {
    ColorThemeLoad load;
    const std::string expected = "expected an object with a non-empty \"themes\" list";
    auto stagesPerTheme = [&](const ContentValue& v) {
        long long n = 0;
        // The range is checked on the wide integer, so the narrowing to int below cannot lose
        // anything. If this callback does not run, the load keeps its default of 5.
        if (v.isNumber() && v.integer(n) && n >= 1 && n <= 1000) {
            load.stagesPerTheme = static_cast<int>(n);
            return true;
        }
        return v.fail("must be a whole number from 1 to 1000, found " + v.shown());
    };
    auto theme = [&](const ContentValue& t, std::size_t i) {
        // The index counts from 0, so "theme 2" in a message is the third entry; a readable name
        // is added in brackets.
        std::string place = "theme " + std::to_string(i);
        const ContentValue name = t.member("name");
        if (std::string shown; name.isString() && name.text(shown)) place += " (" + shown + ")";
        const ContentValue at = t.at(place);
        // Filled locally and appended only after every field has passed, so a half-read theme does
        // not reach the list.
        ColorGroup g;
        Color skyTop, tower;
        auto missing = [](const char* key) { return std::string("has no \"") + key + "\" colour"; };
        const std::string noHue = "\"pillarHue\" must be [low, high] with two numbers";
        // The order matters: the field table below picks these texts by index, so m[7] must stay
        // the one for "skyTop". A new colour needs its text and its index changed together.
        const std::string m[] = {missing("pillar"), missing("plane"), missing("obstacle"), missing("stair"),
                                 missing("text"), missing("character"), missing("finish"), missing("skyTop"),
                                 missing("skyHorizon"), missing("backgroundTower")};
        // Works on its own copy of the field and adds the message to give when the key is absent.
        auto required = [](ContentValue::Field f, const std::string& why) {
            f.missing = why;
            return f;
        };
        const bool ok = at.fields(
            {{"name", [](const ContentValue& v) { std::string s; return v.text(s); }},
             required(colorField("pillar", g.Pillar), m[0]), required(colorField("plane", g.Plane), m[1]),
             required(colorField("obstacle", g.Obstacle), m[2]), required(colorField("stair", g.Stair), m[3]),
             required(colorField("text", g.Text), m[4]), required(colorField("character", g.Character), m[5]),
             required(colorField("finish", g.FinishTrans), m[6]), required(colorField("skyTop", skyTop), m[7]),
             required(colorField("skyHorizon", g.SkyHorizon), m[8]),
             required(colorField("backgroundTower", tower), m[9]),
             {"pillarHue", [&](const ContentValue& v) { return readHueRange(v, g.PillarChangeMin, g.PillarChangeMax); },
              noHue}},
            "a key of a theme", "expected an object");
        if (!ok) return false;
        // Each theme gets materials of its own, so recolouring one theme's sky or background
        // towers leaves the other themes alone.
        g.SkyBox = litMaterial(skyTop);
        g.BackgroundTower = litMaterial(tower);
        load.themes.push_back(std::move(g));
        return true;
    };
    auto themes = [&](const ContentValue& v) {
        const ContentValue list = v.at({});
        std::size_t n = 0;
        if (!list.list(n, expected)) return false;
        if (n == 0) return list.fail(expected);
        for (std::size_t i = 0; i < n; ++i)
            if (!theme(list.item(i, "theme " + std::to_string(i)), i)) return false;
        return true;
    };
    if (!reader.root().fields({{"stagesPerTheme", stagesPerTheme}, {"themes", themes, expected}}, "a key of the theme file",
                              expected)) {
        // Themes accepted before the failure are dropped too, so the list is either complete or
        // empty. stagesPerTheme may still hold the value that was read.
        load.themes.clear();
        load.error = reader.error();
    }
    return load;
}

} // namespace

ColorThemeLoad parseColorThemes(std::string_view text, std::string_view source) {
    return readColorThemes(ContentReader(text, std::string(source)));
}

ColorThemeLoad loadColorThemeFile(const std::filesystem::path& file) {
    return readColorThemes(ContentReader::fromFile(file));
}

std::filesystem::path colorThemeFile() { return contentFile("color_themes.json"); }

int colorThemeForStage(int stage, int stagesPerTheme, int themeCount) {
    // These checks also keep the division and the remainder below away from zero.
    if (themeCount <= 0 || stage < 1 || stagesPerTheme < 1) return 0;
    // With 5 stages per theme and 3 themes, stage 13 gives 12 / 5 = 2, the third theme; stage 16
    // gives 3, which wraps to 0.
    return ((stage - 1) / stagesPerTheme) % themeCount;
}

} // namespace rr
