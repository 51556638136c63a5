/*
 * Pins down what Random promises its callers: a seed fixes the sequence, integer ranges leave out
 * their upper bound, and float ranges can reach both ends. Exact expected values guard the
 * sequence, while many draws checked against bounds and counts guard the ranges.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace rr {
namespace {

TEST(Random, SeedFixesTheSequenceOnEveryMachine) {
    // Values of the generator worked out by hand from its definition, not by this code.
    Random one(1);
    for (uint32_t expected : {0x650941bau, 0x54d30301u, 0x25d2f321u, 0x3fabdca9u}) EXPECT_EQ(one.nextU32(), expected);
    Random other(12345);
    for (uint32_t expected : {0x89f4befdu, 0x94e95a78u, 0x7a8293bcu, 0xf0f3ccf8u}) EXPECT_EQ(other.nextU32(), expected);

    Random seven(7);
    for (int expected : {69, 24, 42, 40, 66, 51}) EXPECT_EQ(seven.range(0, 100), expected);

    // Four values were already drawn from this generator, so reseeding must discard all earlier
    // state to match the first value of seed 12345.
    one.reseed(12345);
    EXPECT_EQ(one.nextU32(), 0x89f4befdu);
    Random byDefault;
    EXPECT_EQ(byDefault.nextU32(), 0x650941bau);
}

TEST(Random, IntegerDrawsStayInRangeAndCoverIt) {
    Random r(99);
    std::array<int, 7> seen{};
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        // Maps -3..3 to the indexes 0..6; the asserts above end the test before a bad draw could
        // index outside the array.
        ++seen[v + 3];
    }
    for (int count : seen) EXPECT_GT(count, 0);

    std::array<int, 3> thirds{};
    for (int i = 0; i < 30000; ++i) ++thirds[r.range(0, 3)];
    for (int count : thirds) EXPECT_NEAR(count, 10000, 500); // 5 standard deviations

    // An empty or reversed range yields its first argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    EXPECT_EQ(r.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    // The width of this range, 2^32 - 1, does not fit in an int.
    for (int i = 0; i < 1000; ++i) ASSERT_NE(r.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatDrawsIncludeBothEnds) {
    Random r(5);
    float lo = 3.5f, hi = -3.5f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(2.5f, 3.5f);
        ASSERT_GE(v, 2.5f);
        ASSERT_LE(v, 3.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 2.501f);
    EXPECT_GT(hi, 3.499f);

    // The ends themselves are one step in 2^24 + 1 each: check them through the step mapping.
    for (auto [a, b] : {std::pair{0.1f, 0.7f}, std::pair{-20.5f, 20.5f}, std::pair{3.0f, 1.0f}}) {
        // The ends must match exactly, with no rounding left over; the midpoint may differ by a
        // few units in the last place.
        EXPECT_EQ(Random::floatAtStep(a, b, 0), a);
        EXPECT_EQ(Random::floatAtStep(a, b, Random::kFloatSteps), b);
        EXPECT_FLOAT_EQ(Random::floatAtStep(a, b, Random::kFloatSteps / 2), (a + b) / 2);
    }
    EXPECT_EQ(r.range(1.0f, 1.0f), 1.0f);
    float reversed = r.range(3.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 3.0f);
}

} // namespace
} // namespace rr
