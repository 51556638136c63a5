/*
 * Checks the shipped obstacle pattern file and the parser that reads it. The first tests load the
 * real file and hold its groups to the counts, heights and repeat needs that the stage rows put on
 * them. The later ones build JSON text in memory, break it in one place per case and compare the
 * parser's error message. The tests of the shipped shapes share one load through a static, and
 * they index groups by number, so each asserts the group count before it does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/level/ObstaclePatternFile.h"
#include "game/level/StagePatternBuilder.h"

namespace rr {
namespace {

// Loads the file on the first call and keeps it until the program ends, so the returned reference
// stays valid. The load's error is dropped here; callers notice a failed load by their check for
// 14 groups.
const std::vector<ObstaclePatternGroup>& shipped() {
    static ObstaclePatternLoad load = loadObstaclePatternFile(obstaclePatternFile());
    return load.groups;
}

TEST(PatternFile, ShippedPatternsLoadAndCoverEveryGroup) {
    // A load of its own instead of shipped(), so that a failure prints the loader's error.
    ObstaclePatternLoad load = loadObstaclePatternFile(obstaclePatternFile());
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.groups.size(), 14u);
    EXPECT_EQ(validateObstaclePatterns(load.groups), "");
}

TEST(PatternFile, EveryGroupTwoFloorsInARowCanDrawHasTwoPatterns) {
    const auto& groups = shipped();
    ASSERT_EQ(groups.size(), 14u);
    std::set<int> repeated;
    // Neighbours are compared within one row only: a row 1, 1, 2 adds group 1 and not 2. Starting
    // at 1 keeps row[f - 1] in range and skips rows of fewer than two floors.
    for (const StageRow& row : StagePatternBuilder::BuildStagePattern())
        for (std::size_t f = 1; f < row.size(); ++f)
            if (row[f] == row[f - 1]) repeated.insert(row[f]);
    // A stage's floors 4 and 5 are consecutive too, and so are the last floor and the next stage's first
    // only across a stage start, which clears the memory; the row pairs above are all that count.
    EXPECT_FALSE(repeated.empty());
    for (int g : repeated) EXPECT_GE(groups[static_cast<std::size_t>(g)].ObstaclePatterns.size(), 2u) << "group " << g;
}

// What a floor of a group asks of the player, read off its patterns. The measured difficulty of
// every pattern comes from tools/patterncheck; these are the shapes the groups are authored with.
struct GroupShape {
    float maxY = 0;            // tallest point
    std::size_t maxCount = 0;  // most obstacles on one floor
    double meanCount = 0;      // obstacles per floor
};

// Each pattern adds its share of the mean, so patterns of 2 and 4 obstacles give 1 + 2 = 3. A
// group without patterns never reaches the division and keeps all zeros.
GroupShape shapeOf(const ObstaclePatternGroup& g) {
    GroupShape s;
    for (const auto& p : g.ObstaclePatterns) {
        s.maxCount = std::max(s.maxCount, p.Obstacles.size());
        s.meanCount += static_cast<double>(p.Obstacles.size()) / static_cast<double>(g.ObstaclePatterns.size());
        for (const auto& o : p.Obstacles) s.maxY = std::max(s.maxY, o.y);
    }
    return s;
}

TEST(PatternFile, DifficultyRisesWithTheGroup) {
    const auto& groups = shipped();
    ASSERT_EQ(groups.size(), 14u);
    auto shape = [&](int g) { return shapeOf(groups[static_cast<std::size_t>(g)]); };
    // The first groups hold single pieces: at most two blocks, nothing above a stack of two.
    for (int g = 1; g <= 2; ++g) {
        EXPECT_LE(shape(g).maxCount, 2u) << "group " << g;
        EXPECT_LE(shape(g).maxY, 1.2f) << "group " << g;
    }
    // The tall blocks that drop from above come late, and do come.
    float tallest = 0;
    for (int g = 1; g < 8; ++g) EXPECT_LE(shape(g).maxY, 3) << "group " << g;
    // The maximum is taken over all the late groups together, so one tall block in any of them is
    // enough.
    for (int g = 8; g <= 13; ++g) tallest = std::max(tallest, shape(g).maxY);
    EXPECT_GT(tallest, 3);
    // Floors fill up as the groups climb: the early, middle and late groups on average.
    auto mean = [&](int from, int to) {
        // A mean of group means: each group weighs the same however many patterns it has. Both
        // ends count, hence the + 1.
        double sum = 0;
        for (int g = from; g <= to; ++g) sum += shape(g).meanCount;
        return sum / (to - from + 1);
    };
    EXPECT_LT(mean(1, 4), mean(5, 9));
    EXPECT_LT(mean(5, 9), mean(10, 13));
    EXPECT_GE(shape(13).maxCount, shape(1).maxCount + 4);
}

// Puts the given text in place of group 3 among otherwise valid groups, so an error can only come
// from that text and must name group 3.
std::string fourteenGroups(const std::string& third) {
    std::string s = "{\"groups\":[";
    for (int g = 0; g < 14; ++g) {
        if (g) s += ",";
        s += g == 3 ? third : "{\"group\":" + std::to_string(g) + ",\"patterns\":[{\"obstacles\":[[10,0]]}]}";
    }
    return s + "]}";
}

TEST(PatternFile, BadFilesNameTheFileGroupPatternAndPoint) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string okPattern = "{\"obstacles\":[[10,0]]}";
    auto pointsPattern = [](int n) {
        std::string s = "{\"obstacles\":[";
        for (int i = 0; i < n; ++i) s += i ? ",[1,0]" : "[1,0]";
        return s + "]}";
    };
    std::string fullFile = "{\"groups\": [";
    // Each pattern holds exactly the 1000 points allowed, so only the file's limit can trip.
    // Twenty patterns reach 20000, which is still allowed; the 21st makes 21000, the number in the
    // expected message, although the text holds 28000.
    for (int g = 0; g < 14; ++g) fullFile += (g ? ",{\"patterns\":[" : "{\"patterns\":[") + pointsPattern(1000) + "," + pointsPattern(1000) + "]}";
    fullFile += "]}";
    // In the last two cases 1e40 fits a double but not a float, so it is reported as Infinity and
    // out of range, while 1e401 is beyond a double too and fails as JSON.
    const Case cases[] = {
        {"pattern of too many points", fourteenGroups("{\"patterns\":[" + pointsPattern(1001) + "]}"),
         "p.json: group 3, pattern 0: has 1001 obstacles, more than the 1000 a pattern may hold"},
        {"file of too many points", fullFile, "p.json: has 21000 obstacles or more, more than the 20000 a file may hold"},
        {"unknown key", fourteenGroups("{\"patterns\":[" + okPattern + "], \"note\": 1}"), "p.json: group 3: \"note\" is not a key of a group"},
        {"syntax", "{\"groups\": [", "p.json: not valid JSON"},
        {"no groups", "{\"levels\": []}", "p.json: expected an object with a \"groups\" list"},
        {"group count", "{\"groups\": []}", "p.json: expected 14 groups (0 to 13), found 0"},
        {"order", fourteenGroups("{\"group\":4,\"patterns\":[" + okPattern + "]}"), "p.json: group 3: \"group\" says 4"},
        {"empty group", fourteenGroups("{\"group\":3,\"patterns\":[]}"), "p.json: group 3: has no pattern"},
        {"no obstacles", fourteenGroups("{\"patterns\":[" + okPattern + ",{\"points\":[]}]}"),
         "p.json: group 3, pattern 1: expected an object with an \"obstacles\" list"},
        {"empty pattern", fourteenGroups("{\"patterns\":[{\"obstacles\":[]}]}"), "p.json: group 3, pattern 0: has no obstacle"},
        {"not a pair", fourteenGroups("{\"patterns\":[" + okPattern + "," + okPattern + ",{\"obstacles\":[[1,0],[4]]}]}"),
         "p.json: group 3, pattern 2, point 1: a point is [x, y] with two numbers, found [4]"},
        {"text", fourteenGroups("{\"patterns\":[{\"obstacles\":[[\"5\",0]]}]}"), "p.json: group 3, pattern 0, point 0: a point is"},
        {"x too far", fourteenGroups("{\"patterns\":[" + okPattern + ",{\"obstacles\":[[5,0],[19.8,0]]}]}"),
         "p.json: group 3, pattern 1, point 1: x is 19.8, outside 0 to 19.5"},
        {"x negative", fourteenGroups("{\"patterns\":[{\"obstacles\":[[-1,0]]}]}"), "point 0: x is -1, outside 0 to 19.5"},
        {"y negative", fourteenGroups("{\"patterns\":[{\"obstacles\":[[3,-0.5]]}]}"), "point 0: y is -0.5, outside 0 to 10"},
        {"y huge", fourteenGroups("{\"patterns\":[{\"obstacles\":[[3,1e40]]}]}"), "point 0: y is Infinity, outside 0 to 10"},
        {"beyond any number", fourteenGroups("{\"patterns\":[{\"obstacles\":[[3,1e401]]}]}"), "p.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        ObstaclePatternLoad load = parseObstaclePatterns(c.text, "p.json");
        EXPECT_FALSE(load.ok()) << c.what;
        // A substring search, so a case may give just the part of the message that matters to it.
        EXPECT_NE(load.error.find(c.message), std::string::npos) << c.what << ": " << load.error;
    }
    // The counterpart to the cases: the same wrapper with a good pattern parses, also without a
    // "group" key.
    EXPECT_TRUE(parseObstaclePatterns(fourteenGroups("{\"patterns\":[" + okPattern + "]}"), "p.json").ok());
}

TEST(PatternFile, MissingFileIsNamed) {
    ObstaclePatternLoad load = loadObstaclePatternFile("/nonexistent/obstacle_patterns.json");
    // Compared whole, including the system's own text for a missing file.
    EXPECT_EQ(load.error, "/nonexistent/obstacle_patterns.json: cannot be read (No such file or directory)");
}

} // namespace
} // namespace rr
