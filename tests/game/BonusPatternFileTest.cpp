/*
 * Checks how bonus gem patterns are read from JSON and validated, both for the shipped file and
 * for texts built here with one fault each. Loading a file, parsing a text and validating groups
 * already in memory are each exercised, and problems come back as an error string, empty when all
 * is well. Groups sit at the index of their own number, 1 to 13, so a good result has 14 entries
 * with an empty one at index 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level/BonusPatternFile.h"

namespace rr {
namespace {

TEST(BonusPatternFile, ShippedPatternsLoadWithTwoPatternsAGroupAndMoreGemsHigherUp) {
    BonusPatternLoad load = loadBonusPatternFile(bonusPatternFile());
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.groups.size(), 14u);
    EXPECT_TRUE(load.groups[0].bonusPatterns.empty()) << "bonus floors never use group 0";
    EXPECT_EQ(validateBonusPatterns(load.groups), "");
    // Carries the largest gem count of the group below, so the fullest pattern may stay level from
    // group to group but never shrink.
    std::size_t lastMost = 0;
    for (int g = 1; g <= 13; ++g) {
        const auto& patterns = load.groups[static_cast<std::size_t>(g)].bonusPatterns;
        // Two floors in a row may draw from one group, and across bonus stages too.
        EXPECT_GE(patterns.size(), 2u) << "group " << g;
        std::size_t most = 0;
        for (const auto& p : patterns) most = std::max(most, p.bonusGems.size());
        EXPECT_GE(most, lastMost) << "group " << g;
        lastMost = most;
    }
    const auto& first = load.groups[1].bonusPatterns;
    const auto& last = load.groups[13].bonusPatterns;
    // Compares only the first pattern of each group, and strictly: 4 gems in group 1 would call
    // for at least 9 in group 13.
    EXPECT_GT(last.front().bonusGems.size(), 2 * first.front().bonusGems.size());
}

// Builds a file text that is valid except perhaps for group 3, where the given text goes in
// unchanged. An error naming another group would therefore point at the parser, not the case.
std::string thirteenGroups(const std::string& third) {
    std::string s = "{\"groups\":[";
    for (int g = 1; g <= 13; ++g) {
        if (g > 1) s += ",";
        s += g == 3 ? third : "{\"group\":" + std::to_string(g) + ",\"patterns\":[{\"gems\":[[10,0]]}]}";
    }
    return s + "]}";
}

TEST(BonusPatternFile, BadFilesNameTheFileGroupPatternAndPoint) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string ok = "{\"gems\":[[10,0]]}";
    std::string tooMany = "{\"gems\":[[1,0]";
    // One gem is there already and the loop adds 1000, giving 1001, the smallest count over the
    // limit.
    for (int i = 1; i < 1001; ++i) tooMany += ",[1,0]";
    tooMany += "]}";
    // Groups in the messages count from 1, patterns and points from 0. Most replacements leave out
    // "group", which is optional; when present it must match the position. For the case with group
    // 0 listed, substr(11) cuts off the opening {"groups":[ so that an extra group can go in
    // front, making 14.
    const Case cases[] = {
        {"too many gems", thirteenGroups("{\"patterns\":[" + tooMany + "]}"),
         "b.json: group 3, pattern 0: has 1001 gems, more than the 1000 a pattern may hold"},
        {"unknown key", thirteenGroups("{\"patterns\":[{\"gems\":[[1,0]],\"colour\":1}]}"),
         "b.json: group 3, pattern 0: \"colour\" is not a key of a pattern"},
        {"syntax", "{\"groups\": [", "b.json: not valid JSON"},
        {"no groups", "[]", "b.json: expected an object with a \"groups\" list"},
        {"group count", "{\"groups\": [{\"patterns\": []}]}", "b.json: expected 13 groups (1 to 13), found 1"},
        {"group 0 listed too", "{\"groups\": [" + std::string("{\"patterns\":[]},") + thirteenGroups("{\"patterns\":[" + ok + "]}").substr(11),
         "b.json: expected 13 groups (1 to 13), found 14"},
        {"order", thirteenGroups("{\"group\":4,\"patterns\":[" + ok + "]}"),
         "b.json: group 3: \"group\" says 4; groups must be listed 1 to 13 in order"},
        {"no patterns", thirteenGroups("{\"group\":3}"), "b.json: group 3: expected an object with a \"patterns\" list"},
        {"empty group", thirteenGroups("{\"patterns\":[]}"), "b.json: group 3: has no pattern"},
        {"no gems", thirteenGroups("{\"patterns\":[" + ok + ",{\"obstacles\":[[1,0]]}]}"),
         "b.json: group 3, pattern 1: expected an object with a \"gems\" list"},
        {"empty pattern", thirteenGroups("{\"patterns\":[{\"gems\":[]}]}"), "b.json: group 3, pattern 0: has no gem"},
        {"not a pair", thirteenGroups("{\"patterns\":[{\"gems\":[[1,0],[4,1,2]]}]}"),
         "b.json: group 3, pattern 0, point 1: a point is [x, y] with two numbers, found [4,1,2]"},
        {"x past the side", thirteenGroups("{\"patterns\":[" + ok + ",{\"gems\":[[20.5,0]]}]}"),
         "b.json: group 3, pattern 1, point 0: x is 20.5, outside 0 to 20"},
        {"x negative", thirteenGroups("{\"patterns\":[{\"gems\":[[-0.1,0]]}]}"), "point 0: x is -0.1, outside 0 to 20"},
        {"out of reach", thirteenGroups("{\"patterns\":[{\"gems\":[[5,8.5]]}]}"), "point 0: y is 8.5, outside 0 to 8"},
        {"under the road", thirteenGroups("{\"patterns\":[{\"gems\":[[5,-1]]}]}"), "point 0: y is -1, outside 0 to 8"},
    };
    for (const auto& c : cases) {
        BonusPatternLoad load = parseBonusPatterns(c.text, "b.json");
        EXPECT_FALSE(load.ok()) << c.what;
        // Looks for the message anywhere in the error, since some cases give only its end, without
        // the file and group.
        EXPECT_NE(load.error.find(c.message), std::string::npos) << c.what << ": " << load.error;
    }
    // The control case: the same helper with a sound group 3 must load, so the failures above come
    // from the replaced group and not from the text around it.
    BonusPatternLoad good = parseBonusPatterns(thirteenGroups("{\"patterns\":[" + ok + "]}"), "b.json");
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.groups.size(), 14u);
    EXPECT_EQ(good.groups[3].bonusPatterns[0].bonusGems[0].x, 10);
}

TEST(BonusPatternFile, GroupsHandedOverInMemoryAreCheckedToo) {
    // Fills all 14 entries with a one-gem pattern, then empties index 0, which belongs to no
    // group.
    std::vector<BonusGemsPatternGroup> groups(14, BonusGemsPatternGroup{{BonusGemPattern{{{5, 0}}}}});
    groups[0] = {};
    EXPECT_EQ(validateBonusPatterns(groups), "");
    // Copies indexes 0 to 4. Index 0 isn't counted, so five entries are reported as 4 groups.
    EXPECT_EQ(validateBonusPatterns({groups.begin(), groups.begin() + 5}, "scene"), "scene: expected 13 groups (1 to 13), found 4");
    groups[13].bonusPatterns.clear();
    EXPECT_EQ(validateBonusPatterns(groups, "scene"), "scene: group 13: has no pattern");
}

TEST(BonusPatternFile, MissingFileIsNamed) {
    // Compares the whole error, so the path and the system's reason must both appear exactly.
    EXPECT_EQ(loadBonusPatternFile("/nonexistent/bonus_patterns.json").error, "/nonexistent/bonus_patterns.json: cannot be read (No such file or directory)");
}

} // namespace
} // namespace rr

