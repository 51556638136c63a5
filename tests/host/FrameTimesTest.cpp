#include <gtest/gtest.h>

#include "engine/host/FrameTimes.h"

namespace rr {
namespace {

TEST(FrameTimes, PercentilesByNearestRankAndFramesThatMissedTheirSlot) {
    FrameTimes t;
    // 100 frames: 90 on time (16 ms), 7 a little late (20 ms), 3 that missed a slot (40 ms); the
    // first frame's work (300 ms, the start-up) is left out of the longest.
    for (int i = 0; i < 100; ++i) {
        const double interval = i < 90 ? 0.016 : i < 97 ? 0.020 : 0.040;
        t.add(interval, i == 0 ? 0.300 : i == 50 ? 0.031 : interval / 2);
    }
    const FramePacing p = t.summary(60);
    EXPECT_EQ(p.frames, 100u);
    EXPECT_NEAR(p.intervalMedianMs, 16, 1e-9);
    EXPECT_NEAR(p.intervalP95Ms, 20, 1e-9);
    EXPECT_NEAR(p.intervalP99Ms, 40, 1e-9);
    EXPECT_NEAR(p.workP95Ms, 10, 1e-9);
    EXPECT_NEAR(p.workLongestMs, 31, 1e-9);
    EXPECT_EQ(p.missed, 3u);  // 20 ms is within one and a half periods of 60 Hz (25 ms)
    EXPECT_EQ(t.summary(0).missed, 0u);
    const std::string line = describePacing(p);
    EXPECT_NE(line.find("100 frames, target 60 Hz; frame interval median 16.00 ms, p95 20.00 ms, p99 40.00 ms"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("longest after the first 31.00 ms; 3 frames missed their slot"), std::string::npos) << line;
}

TEST(FrameTimes, KeepsTheLatestFramesOnceFullAndNothingWhenEmpty) {
    FrameTimes t;
    EXPECT_EQ(t.summary(60).frames, 0u);
    EXPECT_EQ(t.summary(60).intervalP99Ms, 0);
    for (std::size_t i = 0; i < FrameTimes::kCapacity; ++i) t.add(0.100, 0);
    for (std::size_t i = 0; i < FrameTimes::kCapacity; ++i) t.add(0.010, 0);
    const FramePacing p = t.summary(60);
    EXPECT_EQ(p.frames, FrameTimes::kCapacity);
    EXPECT_NEAR(p.intervalP99Ms, 10, 1e-9);
    EXPECT_EQ(p.missed, 0u);
    EXPECT_NEAR(p.workLongestMs, 0, 1e-9);
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    t.add(0.016, 0.5);
    EXPECT_EQ(t.summary(60).workLongestMs, 0);
}

} // namespace
} // namespace rr
