// Content files that would make the reader recurse for ever or print without end: nesting past a
// small limit is refused before parsing, and values and keys quoted in messages are cut short.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentReader.h"

namespace rr {
namespace {

std::string nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST(ContentLimits, NestingPastTheLimitIsRefusedBeforeParsing) {
    for (const int depth : {65, 50000, 70000}) {
        const ContentReader deep(nested(depth), "deep.json");
        EXPECT_FALSE(deep.ok()) << depth;
        EXPECT_EQ(deep.error(), "deep.json: nests lists and objects more than 64 deep") << depth;
    }
    // Brackets inside strings do not count; 64 levels are read.
    EXPECT_TRUE(ContentReader("{\"a\": \"" + std::string(1000, '[') + "\", \"b\": " + nested(63) + "}", "ok.json").ok());
    EXPECT_TRUE(ContentReader(nested(64), "ok.json").ok());
}

TEST(ContentLimits, LongValuesAndKeysAreCutInMessages) {
    const std::string huge(100000, 'x');
    {
        const ContentReader reader("{\"pillar\": \"" + huge + "\"}", "themes.json");
        const ContentValue v = reader.root().member("pillar");
        v.fail("must be a colour, found " + v.shown());
        EXPECT_LT(reader.error().size(), 400u) << reader.error().substr(0, 400);
        EXPECT_NE(reader.error().find("more bytes)"), std::string::npos);
    }
    {
        const ContentReader reader("{\"" + huge + "\": 1}", "themes.json");
        EXPECT_FALSE(reader.root().fields({}, "a key the file knows"));
        EXPECT_LT(reader.error().size(), 400u);
        EXPECT_NE(reader.error().find("is not a key the file knows"), std::string::npos) << reader.error().substr(0, 400);
    }
}

} // namespace
} // namespace rr
