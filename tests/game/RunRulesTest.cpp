// The rules of a run that need no scene: the release sweep's arithmetic, the progress bar's rounding,
// the pattern repeat rule and the dump's number format.

#include <gtest/gtest.h>

#include <map>

#include "engine/base/Random.h"
#include "game/flow/DumpLevel.h"
#include "game/flow/GameController.h"
#include "game/flow/ProgressBar.h"
#include "game/level/PatternDraw.h"
#include "game/level/ReleaseSweep.h"

namespace rr {
namespace {

// Runs the sweep over one floor from 0 and returns the pass (1 = first frame) each obstacle was released in.
std::map<float, int> releaseFrames(std::vector<float> posX, int passes, float* timerOut = nullptr) {
    Floor floor;
    for (float x : posX) floor.Obstacles.push_back({ObjectHandle{}, x, false});
    float timer = 0;
    std::map<float, int> frames;
    for (int pass = 1; pass <= passes; ++pass)
        sweepFloor(floor, timer, Tower::kSweepEnd, Tower::kSweepStep,
                   [&](Obstacle& o) { frames.emplace(o.posX, pass); });
    if (timerOut) *timerOut = timer;
    return frames;
}

TEST(ReleaseSweep, ObstaclesPopInTheFirstPassWhoseValueExceedsTheirPlace) {
    float timer = 0;
    auto frames = releaseFrames({0.0f, 0.55f, 3.0f, 3.2f, 19.8f, 19.79f}, 100, &timer);
    EXPECT_EQ(frames[0.0f], 2);     // 0 < 0 is false; 0 < 0.55 holds
    EXPECT_EQ(frames[0.55f], 3);
    EXPECT_EQ(frames[3.0f], 7);     // both below 3.3: one frame, two releases
    EXPECT_EQ(frames[3.2f], 7);
    EXPECT_EQ(frames.count(19.8f), 0u);  // never
    EXPECT_EQ(frames[19.79f], 37);  // the last value, 19.8, of the 37 passes
    EXPECT_FLOAT_EQ(timer, 20.35f); // and the sweep stopped there
}

TEST(ReleaseSweep, EachObstacleIsReleasedOnceAndTheTimerStopsAtTheEnd) {
    Floor floor;
    floor.Obstacles = {{ObjectHandle{}, 1.0f, false}, {ObjectHandle{}, 1.0f, true}};
    int calls = 0;
    float timer = 5;
    sweepFloor(floor, timer, 20.0f, 0.55f, [&](Obstacle&) { ++calls; });
    sweepFloor(floor, timer, 20.0f, 0.55f, [&](Obstacle&) { ++calls; });
    EXPECT_EQ(calls, 1);  // the one already released is skipped, and nobody twice
    EXPECT_TRUE(floor.Obstacles[0].released);
    timer = 20;
    sweepFloor(floor, timer, 20.0f, 0.55f, [&](Obstacle&) { ++calls; });
    EXPECT_EQ(timer, 20);
}

TEST(ProgressBar, ShowsFourDecimalsWithTiesToEven) {
    StageProgress p = stageProgress(0.75f, 3, 0.125f);
    EXPECT_EQ(p.exact, 0.34375f);
    EXPECT_EQ(p.shown, 0.3438f);
    EXPECT_EQ(stageProgress(1.0f, 8, 0.125f).shown, 1.0f);
    EXPECT_EQ(stageProgress(0.5f, 1, 0.125f).shown, 0.0625f);
    // (1 - 5/21 + 0) / 8 = 0.0952380..., cut to 0.0952
    EXPECT_EQ(stageProgress((21.0f - 5.0f) / 21.0f, 1, 0.125f).shown, 0.0952f);
}

TEST(PatternRepeatRule, SameGroupNeverRepeatsTheLastPattern) {
    Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
        int k = drawPatternIndex(random, 2, 4, 4, 1);
        ASSERT_NE(k, 1);
        seen[k]++;
    }
    EXPECT_EQ(seen[0], 2000);
    // Another group may draw any index, the last one included.
    for (int i = 0; i < 200; ++i) seen[drawPatternIndex(random, 2, 5, 4, 1) + 10]++;
    EXPECT_GT(seen[11], 0);
    EXPECT_GT(seen[10], 0);
}

TEST(PatternRepeatRule, ASinglePatternGroupRepeatsInsteadOfHanging) {
    Random random(3);
    EXPECT_EQ(drawPatternIndex(random, 1, 0, 0, 0), 0);
    // It costs one draw, as any first draw does.
    Random a(11), b(11);
    drawPatternIndex(a, 1, 0, 0, 0);
    b.range(0, 1);
    EXPECT_EQ(a.nextU32(), b.nextU32());
}

TEST(DumpLevel, NumbersAlwaysCarryADecimalPoint) {
    EXPECT_EQ(dumpNumber(3.0f), "3.0");
    EXPECT_EQ(dumpNumber(1.15f), "1.15");
    EXPECT_EQ(dumpNumber(-19.7f), "-19.7");
    EXPECT_EQ(dumpNumber(0.0f), "0.0");
    EXPECT_EQ(dumpNumber(35.4f), "35.4");
}

} // namespace
} // namespace rr
