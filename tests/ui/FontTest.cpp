/*
 * Exercises a font from loading to laid-out quads: the baked atlas, measured widths, line
 * breaking, the fallback for bad text and the messages of a failed load. The tests that draw or
 * measure share one font, loaded once by the fixture, and assert that it exists before they take a
 * reference to it. The load test instead makes broken files in a folder of its own and gives each
 * attempt a fresh log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "tests/ui/UiFixture.h"
#include "tests/support/TestFolder.h"

namespace rr::test {
namespace {

const Font& font() {
    const Font* f = UiFixture::systemFont();
    if (!f) ADD_FAILURE() << "system font missing: " << Font::defaultPath();
    return *f;
}

TEST(Font, BakesAnAtlasOfWhiteCoverage) {
    ASSERT_TRUE(UiFixture::systemFont());
    const Image& atlas = font().atlas();
    ASSERT_GT(atlas.width, 0);
    ASSERT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width) * atlas.height * 4);
    int covered = 0;
    // Four bytes make one pixel, so the loop visits pixels: red must be full everywhere, and the
    // glyph's shape is read from the fourth byte, alpha.
    for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {
        EXPECT_EQ(atlas.rgba[i], 255);
        if (atlas.rgba[i + 3] > 128) ++covered;
    }
    EXPECT_GT(covered, 1000);
    // The last three are ×, é and the ellipsis, which lie outside ASCII.
    for (std::uint32_t cp : {std::uint32_t{'%'}, std::uint32_t{'!'}, std::uint32_t{0xD7}, std::uint32_t{0xE9}, std::uint32_t{0x2026}})
        EXPECT_TRUE(font().hasGlyph(cp)) << cp;
}

TEST(Font, WidthGrowsWithTheStringAndScalesWithTheSize) {
    ASSERT_TRUE(UiFixture::systemFont());
    const Font& f = font();
    // Starting from zero makes the first string prove a width of its own too.
    float last = 0;
    for (const char* s : {"1", "12", "123", "1234 gems"}) {
        const float w = f.measure(s, 40).x;
        EXPECT_GT(w, last) << s;
        last = w;
    }
    EXPECT_NEAR(f.measure("SCORE", 80).x, 2 * f.measure("SCORE", 40).x, 0.01f);
    EXPECT_NEAR(f.lineHeight(80), 2 * f.lineHeight(40), 1e-4f);
    EXPECT_EQ(f.measure("", 40).x, 0);
    EXPECT_EQ(f.measure("A", 0).x, 0);
}

TEST(Font, LayoutBreaksLinesAndMatchesMeasure) {
    ASSERT_TRUE(UiFixture::systemFont());
    const Font& f = font();
    std::vector<Font::LaidGlyph> glyphs;
    const Vec2 box = f.layout("Remove \nAds 3 Min", 40, glyphs);
    EXPECT_EQ(glyphs.size(), 13u);  // spaces make no quads
    EXPECT_NEAR(box.y, 2 * f.lineHeight(40), 1e-3f);
    // Exact equality is meant here: measuring must give the very box that layout returns. The next
    // check allows rounding, since it compares with the two lines measured separately.
    EXPECT_EQ(box.x, f.measure("Remove \nAds 3 Min", 40).x);
    EXPECT_NEAR(box.x, std::max(f.measure("Remove ", 40).x, f.measure("Ads 3 Min", 40).x), 1e-3f);
    // First glyph of the second line starts again at the left, one line lower.
    const Font::LaidGlyph& r = glyphs[0];
    // "Remove" fills quads 0 to 5 and neither the space nor the line break adds one, so 6 is the
    // "A".
    const Font::LaidGlyph& a = glyphs[6];
    EXPECT_LT(a.x0, 10);
    EXPECT_NEAR(a.y1 - r.y1, f.lineHeight(40), 1.0f);
    for (const auto& g : glyphs) {
        EXPECT_LT(g.x0, g.x1);
        EXPECT_LT(g.y0, g.y1);
        EXPECT_GE(g.u0, 0);
        EXPECT_LE(g.u1, 1);
        EXPECT_GE(g.y0, -1);
        EXPECT_LE(g.y1, box.y + 1);
    }
}

TEST(Font, LayoutAppendsWithoutReallocating) {
    ASSERT_TRUE(UiFixture::systemFont());
    std::vector<Font::LaidGlyph> glyphs;
    // Room for 64 quads is far more than the four made here, so growth is no excuse for the
    // storage to move. Both calls must append: clearing first would leave 2 quads.
    glyphs.reserve(64);
    const auto* data = glyphs.data();
    font().layout("AB", 40, glyphs);
    font().layout("CD", 40, glyphs);
    EXPECT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs.data(), data);
}

TEST(Font, BadBytesAndUnknownCodePointsDrawAsQuestionMarks) {
    ASSERT_TRUE(UiFixture::systemFont());
    const Font& f = font();
    const float q = f.measure("?", 40).x;
    struct Case {
        const char* what;
        std::string text;
        int marks;
    };
    // Malformed input costs one mark per byte, not per sequence: the cut-off E2 82 gives 2 and the
    // surrogate ED A0 80 gives 3. The last case is well-formed, decodes to the single code point
    // U+4E00 and so gives 1.
    const Case cases[] = {
        {"stray continuation", "\x80", 1},
        {"invalid lead byte", "\xFF", 1},
        {"cut-off sequence", "\xE2\x82", 2},
        {"overlong slash", "\xC0\xAF", 2},
        {"surrogate", "\xED\xA0\x80", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"CJK (not in the font)", "\xE4\xB8\x80", 1},
    };
    for (const auto& c : cases) {
        std::vector<Font::LaidGlyph> glyphs;
        const Vec2 box = f.layout(c.text, 40, glyphs);
        EXPECT_EQ(static_cast<int>(glyphs.size()), c.marks) << c.what;
        EXPECT_NEAR(box.x, c.marks * q, 1e-3f) << c.what;
    }
    // Valid multi-byte text is read as such: "12 × 2" is four glyphs, and × is not a '?'.
    std::vector<Font::LaidGlyph> glyphs;
    f.layout("12 \xC3\x97 2", 40, glyphs);
    EXPECT_EQ(glyphs.size(), 4u);
    EXPECT_NE(f.measure("\xC3\x97", 40).x, q);
}

TEST(Font, LoadFailuresReturnNullAndSayWhy) {
    const test::TestFolder folder("rampart-font");
    const auto& dir = folder.path();
    const auto garbage = dir / "garbage.ttf";
    {
        std::ofstream out(garbage, std::ios::binary);
        // The pattern is the same on every run: 0, 37, 74, 111 and so on, wrapping at 256.
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 37) & 0xFF));
    }
    const auto empty = dir / "empty.ttf";
    std::ofstream(empty).close();

    struct Case {
        std::filesystem::path path;
        float bake;
        const char* reason;
    };
    // The last two cases name the real font's path, so it is the bake height that must be refused.
    // NAN needs its own case because it compares false with every number, which a plain test for
    // "zero or less" would let pass.
    const Case cases[] = {
        {dir / "missing.ttf", 48, "no such file"},
        {garbage, 48, "not a TrueType font"},
        {empty, 48, "too short"},
        {Font::defaultPath(), 0, "bake height"},
        {Font::defaultPath(), NAN, "bake height"},
    };
    for (const auto& c : cases) {
        // A new log for each case keeps an earlier case's message from satisfying this one.
        Log log;
        log.setEcho(false);
        EXPECT_EQ(Font::load(c.path, c.bake, log), nullptr) << c.path;
        EXPECT_TRUE(log.contains("TEXT: cannot load font")) << c.path;
        EXPECT_TRUE(log.contains(c.reason)) << c.path << " " << (log.recent().empty() ? "" : log.recent().back());
    }
}

} // namespace
} // namespace rr::test
