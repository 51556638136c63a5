#include <gtest/gtest.h>

#include "engine/host/FramePacer.h"

namespace rr {
namespace {

TEST(FramePacer, SleepsForWhatIsLeftOfTheFrame) {
    FramePacer p;
    p.reset(0.0);
    EXPECT_NEAR(p.sleepBeforeNextFrame(60, 0.005), 1.0 / 60 - 0.005, 1e-12);
    // The next deadline counts from the last one, not from when the sleep ended.
    EXPECT_NEAR(p.sleepBeforeNextFrame(60, 1.0 / 60 + 0.002), 1.0 / 60 - 0.002, 1e-12);
    p.reset(10.0);
    EXPECT_NEAR(p.sleepBeforeNextFrame(30, 10.01), 1.0 / 30 - 0.01, 1e-12);
    // No limit: never sleeps.
    EXPECT_EQ(p.sleepBeforeNextFrame(0, 10.02), 0.0);
    EXPECT_EQ(p.sleepBeforeNextFrame(-1, 10.03), 0.0);
}

TEST(FramePacer, ALateFrameCatchesUpOnceThenTheBacklogIsDropped) {
    FramePacer p;
    p.reset(0.0);
    const double period = 1.0 / 60;
    // A little late: no sleep now, and the next frame keeps the old rhythm.
    EXPECT_EQ(p.sleepBeforeNextFrame(60, period + 0.004), 0.0);
    EXPECT_NEAR(p.sleepBeforeNextFrame(60, period + 0.006), period - 0.006, 1e-12);
    // A long stall: no burst of frames afterwards, the rhythm starts again from now.
    EXPECT_EQ(p.sleepBeforeNextFrame(60, 5.0), 0.0);
    EXPECT_NEAR(p.sleepBeforeNextFrame(60, 5.001), period - 0.001, 1e-12);
}

TEST(FramePacer, WholeMillisecondSleepsKeepTheTargetRate) {
    // Simulated clock: 3 ms of work per frame, sleeps rounded down to whole ms. 600 frames at 60 fps
    // must take 10 s, not the 9.6 s that sleeping "period minus work" each frame would give.
    FramePacer p;
    double now = 0.0;
    p.reset(now);
    for (int frame = 0; frame < 600; ++frame) {
        now += 0.003;
        now += sleepMilliseconds(p.sleepBeforeNextFrame(60, now)) / 1000.0;
    }
    EXPECT_NEAR(now, 10.0, 1.0 / 60);
}

TEST(FramePacer, SleepAndFrameTimeAreBounded) {
    EXPECT_EQ(sleepMilliseconds(0.0119), 11u);
    EXPECT_EQ(sleepMilliseconds(0.0009), 0u);
    EXPECT_EQ(sleepMilliseconds(-1.0), 0u);
    EXPECT_EQ(sleepMilliseconds(50.0), 1000u);
    EXPECT_EQ(clampFrameTime(0.016), 0.016);
    EXPECT_EQ(clampFrameTime(2.5), 0.1);
    EXPECT_EQ(clampFrameTime(2.5, 0.25), 0.25);
    EXPECT_EQ(clampFrameTime(-0.01), 0.0);
}

} // namespace
} // namespace rr
