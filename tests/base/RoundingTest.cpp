/*
 * Checks roundTo, which rounds a double to a given number of decimals. A table covers ties,
 * clamped decimals and values too large to have a fraction; separate checks cover NaN, infinity
 * and a changed floating-point rounding mode.
 */
#include "engine/base/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace rr {
namespace {

// With 4 decimals 0.34375 scales to 3437.5, an exact tie that goes to the even 3438; with 2
// decimals 0.125 scales to 12.5 and goes down to 12.
TEST(Rounding, TiesGoToTheEvenDigitOfTheScaledDouble) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.34375, 4, 0.3438},
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {-0.125, 2, -0.12},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {1.005, 2, 1.0}, // 1.005 is stored a little below, so it scales to 100.49999...
        {37.5, 1, 37.5},
        {39.96, 1, 40.0},
        {0.1234567, 4, 0.1235},
        {static_cast<double>(0.34375f), 4, 0.3438},
        {static_cast<double>(0.6f) * 100, 1, 60.0},
        {1.23456, -3, 1.0},                 // decimals below 0 count as 0
        {1.0 / 3, 40, 0.333333333333333},   // and above 15 as 15
        {1e16 + 2, 2, 1e16 + 2},             // no fractional digits left: unchanged
        {-123456789012345678.0, 3, -123456789012345678.0},
        {0.0, 3, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundTo(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals << " decimals";

    EXPECT_TRUE(std::isnan(roundTo(std::nan(""), 2)));
    EXPECT_EQ(roundTo(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

TEST(Rounding, IgnoresAChangedRoundingMode) {
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    double up = roundTo(0.125, 2);
    double down = roundTo(2.5, 0);
    int modeAfter = std::fegetround();
    // The mode is restored before the results are compared, so a failed expectation cannot leave
    // later tests rounding upwards.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(up, 0.12);
    EXPECT_EQ(down, 2.0);
    EXPECT_EQ(modeAfter, FE_UPWARD); // the caller's mode is put back
}

} // namespace
} // namespace rr
