/*
 * Exercises perlinNoise as a pure function of two floats. It must give exactly 0.5 at whole
 * coordinates, stay within 0 to 1 while spreading out around a mean of 0.5, and change little over
 * a small step. Unusable coordinates must fall back to 0.5. The tests share no state, so their
 * order does not matter.
 */
#include "engine/base/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {
namespace {

TEST(Noise, HalfAtLatticePoints) {
    for (float x : {0.0f, 1.0f, -1.0f, 7.0f, 255.0f, 256.0f, -257.0f, 1000.0f})
        for (float y : {0.0f, 3.0f, -12.0f, 4096.0f}) EXPECT_EQ(perlinNoise(x, y), 0.5f) << x << "," << y;
}

TEST(Noise, StaysInUnitRangeAndVaries) {
    float lo = 1, hi = 0;
    double sum = 0;
    int n = 0;
    for (int i = 0; i < 300; ++i)
        for (int j = 0; j < 300; ++j) {
            // The uneven steps keep samples off the whole coordinates, where the value is fixed at
            // 0.5; x runs from -10 to about 11.9, so both signs are covered.
            float v = perlinNoise(i * 0.0731f - 10, j * 0.0517f - 7);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++n;
        }
    EXPECT_GT(hi - lo, 0.5f);
    EXPECT_NEAR(sum / n, 0.5, 0.05);
}

TEST(Noise, SmallStepsGiveSmallChanges) {
    const float step = 1e-3f;
    float worst = 0;
    for (int i = 0; i < 2000; ++i) {
        float x = i * 0.01337f - 9, y = i * 0.00731f + 2;
        float v = perlinNoise(x, y);
        worst = std::max({worst, std::fabs(perlinNoise(x + step, y) - v), std::fabs(perlinNoise(x, y + step) - v)});
    }
    EXPECT_LT(worst, 0.01f);
    // Across cell borders as well.
    for (float b : {3.0f, -1.0f, 255.0f, 256.0f})
        EXPECT_NEAR(perlinNoise(b - 1e-4f, 0.37f), perlinNoise(b + 1e-4f, 0.37f), 1e-3f);
}

TEST(Noise, BadCoordinatesGiveTheMiddleValue) {
    EXPECT_EQ(perlinNoise(std::nanf(""), 1.5f), 0.5f);
    EXPECT_EQ(perlinNoise(0.5f, std::numeric_limits<float>::infinity()), 0.5f);
    // 3e38 is still finite, so a check for infinity alone would not catch it.
    EXPECT_EQ(perlinNoise(3e38f, -3e38f), 0.5f);
    // Repeats every 256, below zero as well.
    for (float x : {0.3f, -0.7f, -255.7f, 100.3f})
        EXPECT_NEAR(perlinNoise(x, 0.6f), perlinNoise(x + 256, 0.6f), 1e-4f) << x;
}

} // namespace
} // namespace rr
