#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/level/ObstaclePatternFile.h"
#include "game/level/StagePatternBuilder.h"

namespace rr {
namespace {

const std::vector<ObstaclePatternGroup>& shipped() {
    static ObstaclePatternLoad load = loadObstaclePatternFile(obstaclePatternFile());
    return load.groups;
}

TEST(PatternFile, ShippedPatternsLoadAndCoverEveryGroup) {
    ObstaclePatternLoad load = loadObstaclePatternFile(obstaclePatternFile());
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.groups.size(), 14u);
    EXPECT_EQ(validateObstaclePatterns(load.groups), "");
}

TEST(PatternFile, EveryGroupTwoFloorsInARowCanDrawHasTwoPatterns) {
    const auto& groups = shipped();
    ASSERT_EQ(groups.size(), 14u);
    std::set<int> repeated;
    for (const StageRow& row : StagePatternBuilder::BuildStagePattern())
        for (std::size_t f = 1; f < row.size(); ++f)
            if (row[f] == row[f - 1]) repeated.insert(row[f]);
    // A stage's floors 4 and 5 are consecutive too, and so are the last floor and the next stage's first
    // only across a stage start, which clears the memory; the row pairs above are all that count.
    EXPECT_FALSE(repeated.empty());
    for (int g : repeated) EXPECT_GE(groups[static_cast<std::size_t>(g)].ObstaclePatterns.size(), 2u) << "group " << g;
}

// What a floor of a group asks of the player, measured on its patterns.
struct GroupShape {
    float maxY = 0;          // tallest point
    bool stacks = false;     // two points at the same x
    float minGap = 1e9f;     // smallest distance between obstacles at different x
    std::size_t maxCount = 0;
};

GroupShape shapeOf(const ObstaclePatternGroup& g) {
    GroupShape s;
    for (const auto& p : g.ObstaclePatterns) {
        s.maxCount = std::max(s.maxCount, p.Obstacles.size());
        for (std::size_t i = 0; i < p.Obstacles.size(); ++i) {
            s.maxY = std::max(s.maxY, p.Obstacles[i].y);
            for (std::size_t j = 0; j < i; ++j) {
                float dx = std::abs(p.Obstacles[i].x - p.Obstacles[j].x);
                if (dx == 0) s.stacks = true;
                else s.minGap = std::min(s.minGap, dx);
            }
        }
    }
    return s;
}

TEST(PatternFile, DifficultyRisesWithTheGroup) {
    const auto& groups = shipped();
    ASSERT_EQ(groups.size(), 14u);
    // Early groups: lone low obstacles, far apart.
    for (int g = 1; g <= 2; ++g) {
        GroupShape s = shapeOf(groups[static_cast<std::size_t>(g)]);
        EXPECT_EQ(s.maxY, 0) << "group " << g;
        EXPECT_FALSE(s.stacks) << "group " << g;
        EXPECT_GE(s.minGap, 7) << "group " << g;
    }
    // Rows (obstacles one unit apart) from group 3, stacks from group 5, tall models from group 7 on:
    // above 3 by group 7, above 5 by group 10, above 7 by group 12.
    EXPECT_LE(shapeOf(groups[3]).minGap, 1);
    EXPECT_TRUE(shapeOf(groups[5]).stacks);
    for (int g = 1; g < 7; ++g) EXPECT_LE(shapeOf(groups[static_cast<std::size_t>(g)]).maxY, 3) << "group " << g;
    EXPECT_GT(shapeOf(groups[7]).maxY, 3);
    EXPECT_GT(shapeOf(groups[10]).maxY, 5);
    EXPECT_GT(shapeOf(groups[12]).maxY, 7);
    EXPECT_GT(shapeOf(groups[13]).maxY, 7);
    // The most obstacles a floor holds never falls from one group to the next (1 to 13).
    for (int g = 2; g <= 13; ++g)
        EXPECT_GE(shapeOf(groups[static_cast<std::size_t>(g)]).maxCount, shapeOf(groups[static_cast<std::size_t>(g - 1)]).maxCount)
            << "group " << g;
}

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
    const Case cases[] = {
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
        EXPECT_NE(load.error.find(c.message), std::string::npos) << c.what << ": " << load.error;
    }
    EXPECT_TRUE(parseObstaclePatterns(fourteenGroups("{\"patterns\":[" + okPattern + "]}"), "p.json").ok());
}

TEST(PatternFile, MissingFileIsNamed) {
    ObstaclePatternLoad load = loadObstaclePatternFile("/nonexistent/obstacle_patterns.json");
    EXPECT_EQ(load.error, "/nonexistent/obstacle_patterns.json: cannot be read");
}

} // namespace
} // namespace rr
