// A baked font kept between starts reads back as the very font baking gives, and anything else in
// the kept file (damage, another font, another height) is baked again and the file mended.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/FontCache.h"
#include "tests/support/TestFolder.h"

namespace rr {
namespace {

using test::readWholeFile;

void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Same atlas pixels, metrics and quads for a text of ASCII, Latin-1 and extra symbols.
void expectSameFont(const Font& got, const Font& want) {
    EXPECT_EQ(got.atlas().width, want.atlas().width);
    EXPECT_EQ(got.atlas().height, want.atlas().height);
    EXPECT_TRUE(got.atlas().rgba == want.atlas().rgba);
    EXPECT_EQ(got.bakeHeight(), want.bakeHeight());
    EXPECT_EQ(got.lineHeight(40), want.lineHeight(40));
    EXPECT_EQ(got.ascent(40), want.ascent(40));
    const char* text = "RAMPART RUN! 12 gems\n\xC3\xA9t\xC3\xA9 \xE2\x80\xA6 \xE2\x98\x85";
    std::vector<Font::LaidGlyph> a, b;
    const Vec2 boxA = got.layout(text, 40, a), boxB = want.layout(text, 40, b);
    EXPECT_EQ(boxA.x, boxB.x);
    EXPECT_EQ(boxA.y, boxB.y);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << "glyph " << i;
}

struct FontCacheTest : ::testing::Test {
    test::TestFolder folder{"rampart-fontcache"};
    const std::filesystem::path& dir = folder.path();
    Log log;
    std::filesystem::path ttf = Font::defaultPath();

    void SetUp() override { log.setEcho(false); }

    /// A font baked straight from the file, as a start without a cache would.
    static const Font& baked() {
        static Log quiet;
        static std::unique_ptr<Font> font = [] {
            quiet.setEcho(false);
            return Font::load(Font::defaultPath(), 32, quiet);
        }();
        return *font;
    }
};

TEST_F(FontCacheTest, TheFirstStartKeepsTheBakeAndLaterStartsReadTheSameFont) {
    ASSERT_TRUE(std::filesystem::exists(ttf)) << ttf;
    const FontCache cache(dir / "cache");
    const std::filesystem::path kept = cache.fileFor(ttf, 32);
    EXPECT_FALSE(std::filesystem::exists(kept));

    std::unique_ptr<Font> first = cache.load(ttf, 32, log);
    ASSERT_TRUE(first);
    expectSameFont(*first, baked());
    ASSERT_TRUE(std::filesystem::exists(kept));
    const std::string keptBytes = readWholeFile(kept);

    // A later start reads the kept file: a marker in its atlas shows it was not baked again.
    std::string marked = keptBytes;
    marked[marked.size() - 1] = static_cast<char>(marked.back() ^ 0x5a);
    writeAll(kept, marked);
    std::unique_ptr<Font> second = FontCache(dir / "cache").load(ttf, 32, log);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->atlas().rgba.back(), static_cast<std::uint8_t>(keptBytes.back() ^ 0x5a));
    writeAll(kept, keptBytes);
    expectSameFont(*FontCache(dir / "cache").load(ttf, 32, log), baked());

    EXPECT_NE(cache.fileFor(ttf, 64), kept);
    EXPECT_NE(cache.fileFor(ttf.parent_path() / "DejaVuSans-Bold.ttf", 32), kept);
}

TEST_F(FontCacheTest, AKeptFileThatIsNotACurrentBakeIsBakedAgainAndMended) {
    const FontCache cache(dir);
    ASSERT_TRUE(cache.load(ttf, 32, log));
    const std::filesystem::path kept = cache.fileFor(ttf, 32);
    const std::string good = readWholeFile(kept);
    ASSERT_GT(good.size(), 1000u);

    // Another height's bake under this name: the stamp's height no longer matches.
    std::unique_ptr<Font> other = FontCache(dir / "other").load(ttf, 24, log);
    ASSERT_TRUE(other);
    const std::string otherHeight = readWholeFile(FontCache(dir / "other").fileFor(ttf, 24));
    std::string badMagic = good;
    badMagic[0] = 'X';

    struct Case {
        const char* what;
        std::string bytes;
        bool damaged;  // the stamp matches but the bake does not read
    };
    // The bake follows the stamp; its first glyph's right edge goes far outside the atlas.
    const std::size_t stampEnd = good.find("RRFONTB1");
    ASSERT_NE(stampEnd, std::string::npos);
    std::string garbledGlyph = good;
    garbledGlyph.replace(stampEnd + 8 + 12 + 4 + 8, 2, "\xff\xff");
    const Case cases[] = {
        {"empty", "", false},
        {"cut short", good.substr(0, good.size() / 2), true},
        {"one byte too many", good + "x", true},
        {"another format", badMagic, false},
        {"another height", otherHeight, false},
        {"a glyph outside the atlas", garbledGlyph, true},
        {"the bake without its stamp", good.substr(stampEnd), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(kept, c.bytes);
        Log heard;
        heard.setEcho(false);
        std::unique_ptr<Font> font = cache.load(ttf, 32, heard);
        ASSERT_TRUE(font);
        expectSameFont(*font, baked());
        EXPECT_EQ(heard.contains("is damaged"), c.damaged);
        EXPECT_TRUE(readWholeFile(kept) == good);
    }
}

TEST_F(FontCacheTest, ABakeThatCannotBeKeptIsStillUsed) {
    writeAll(dir / "not-a-folder", "x");
    const FontCache cache(dir / "not-a-folder");
    std::unique_ptr<Font> font = cache.load(ttf, 32, log);
    ASSERT_TRUE(font);
    expectSameFont(*font, baked());
    EXPECT_TRUE(log.contains("cannot keep the baked font"));

    // No cache at all: the font is baked, nothing is written.
    std::unique_ptr<Font> plain = FontCache().load(ttf, 32, log);
    ASSERT_TRUE(plain);
    expectSameFont(*plain, baked());
}

TEST_F(FontCacheTest, AMissingFontIsReportedAsWithoutACache) {
    const FontCache cache(dir);
    EXPECT_FALSE(cache.load(dir / "no-such.ttf", 32, log));
    EXPECT_TRUE(log.contains("cannot load font"));
    EXPECT_FALSE(std::filesystem::exists(cache.fileFor(dir / "no-such.ttf", 32)));
}

TEST(FontBakedBytes, BadBytesAreRefusedWithAReason) {
    Log quiet;
    quiet.setEcho(false);
    std::unique_ptr<Font> font = Font::load(Font::defaultPath(), 16, quiet);
    ASSERT_TRUE(font);
    const std::string good = font->bakedBytes();
    std::string why;
    ASSERT_TRUE(Font::fromBakedBytes(good, why)) << why;

    // Offsets: magic 8, three metrics floats, the glyph count, then 32 bytes a glyph
    // (code point, four 16-bit atlas edges, five floats).
    constexpr std::size_t kCount = 8 + 12, kFirstGlyph = kCount + 4;
    const auto patched = [&](std::size_t at, std::string_view bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string nanBytes(reinterpret_cast<const char*>(&nan), sizeof nan);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing", ""},
        {"another magic", patched(0, "RRFONTB0")},
        {"a height that is not a number", patched(8, nanBytes)},
        {"no glyphs", patched(kCount, std::string(4, '\0'))},
        {"glyphs out of order", patched(kFirstGlyph, std::string("\xff\xff\x00\x00", 4))},
        {"a glyph outside the atlas", patched(kFirstGlyph + 8, "\xff\xff")},
        {"an advance that is not a number", patched(kFirstGlyph + 28, nanBytes)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"one byte too many", good + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        why.clear();
        EXPECT_FALSE(Font::fromBakedBytes(c.bytes, why));
        EXPECT_FALSE(why.empty());
    }
}

} // namespace
} // namespace rr
