/*
 * Checks the stage table, whose 211 rows each hold group numbers from 1 to 13, and the lookup that
 * turns a stage number into a row index. Sampled rows pin the contents, while a sweep over all
 * rows guards the range.
 */
#include <gtest/gtest.h>

#include "game/level/StagePatternBuilder.h"

namespace rr {
namespace {

TEST(StagePattern, RowsOfTheTable) {
    auto rows = StagePatternBuilder::BuildStagePattern();
    ASSERT_EQ(rows.size(), 211u);
    struct Case {
        int row;
        StageRow groups;
    };
    const Case cases[] = {
        {0, {1, 1, 2, 2, 1, 2, 2, 2}},       {1, {1, 1, 1, 1, 2, 1, 1, 3}},
        {2, {1, 1, 1, 1, 2, 1, 1, 2}},       {5, {1, 1, 1, 2, 2, 2, 2, 2}},
        {19, {2, 2, 2, 2, 3, 3, 3, 3}},      {97, {9, 9, 9, 9, 9, 9, 9, 10}},
        {149, {11, 11, 11, 11, 11, 11, 11, 12}}, {210, {12, 12, 12, 13, 13, 13, 13, 13}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows[static_cast<std::size_t>(c.row)], c.groups) << "row " << c.row;
    for (const auto& r : rows)
        for (int g : r) {
            EXPECT_GE(g, 1);
            EXPECT_LE(g, 13);
        }
}

TEST(StagePattern, EveryBuildIsANewEqualCopy) {
    auto a = StagePatternBuilder::BuildStagePattern();
    auto b = StagePatternBuilder::BuildStagePattern();
    EXPECT_EQ(a, b);
    // Writing into one result must not reach the other, so a caller may change its rows without
    // altering later builds.
    a[0][0] = 99;
    EXPECT_EQ(b[0][0], 1);
}

TEST(StagePattern, SavedStagesOutsideTheTableReadAsTheNearestRow) {
    // Stages 0 to 210 are the valid indices; 211 and above clamp to 210, negatives to 0.
    EXPECT_EQ(StagePatternBuilder::rowForStage(0), 0);
    EXPECT_EQ(StagePatternBuilder::rowForStage(210), 210);
    EXPECT_EQ(StagePatternBuilder::rowForStage(211), 210);
    EXPECT_EQ(StagePatternBuilder::rowForStage(100000), 210);
    EXPECT_EQ(StagePatternBuilder::rowForStage(-4), 0);
}

} // namespace
} // namespace rr
