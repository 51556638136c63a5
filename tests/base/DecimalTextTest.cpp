/*
 * Checks the conversion of numbers to decimal text and of text to int. Floats and doubles must
 * print with as few digits as still read back to the same value, switching to exponent form for
 * very large or small magnitudes. Parsing must accept a whole integer within int's range and
 * otherwise say what is wrong.
 */
#include "engine/base/DecimalText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace rr {
namespace {

TEST(DecimalText, FloatsUseTheShortestDigitsThatReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        const char* text;
    };
    // Plain digits run from 0.0001 up to 1e14; 1e15 and 1e-5 already use an exponent, which has a
    // sign and at least two digits. Negative zero keeps its sign.
    const Case cases[] = {
        {37.5f, "37.5"},
        {40.0f, "40"},
        {0.3438f, "0.3438"}, // not the double's 0.343800008296967
        {0.1f, "0.1"},
        {-2.0f, "-2"},
        {-37.5f, "-37.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {123456.7f, "123456.7"},
        {16777216.0f, "16777216"},
        {1e14f, "100000000000000"},
        {1e15f, "1E+15"},
        {1.5e20f, "1.5E+20"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1e-6f, "1E-06"},
        {-2.5e-7f, "-2.5E-07"},
        {1e-45f, "1E-45"},
        {std::nanf(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimalText(c.v), c.text);
}

TEST(DecimalText, DoublesFollowTheSameRules) {
    struct Case {
        double v;
        const char* text;
    };
    // 0.30000000000000004 needs all 17 digits, because 0.3 reads back as a different double.
    const Case cases[] = {
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {0.3438, "0.3438"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e100, "1E+100"},
        {5e-324, "5E-324"},
        {-0.0, "-0"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimalText(c.v), c.text);

    EXPECT_EQ(intText(0), "0");
    EXPECT_EQ(intText(-42), "-42");
    // The lowest value has no positive counterpart, so writing it by negating first would
    // overflow.
    EXPECT_EQ(intText(LLONG_MIN), "-9223372036854775808");
}

TEST(DecimalText, ParseIntAcceptsPlainIntegersOnly) {
    struct Good {
        const char* text;
        int value;
    };
    // Surrounding blanks and one sign are allowed, and leading zeros stay decimal. Both ends of
    // int's range must fit.
    for (const Good& g : {Good{"42", 42}, Good{" 42\t", 42}, Good{"-7", -7}, Good{"+5", 5},
                          Good{"007", 7}, Good{"2147483647", INT_MAX}, Good{"-2147483648", INT_MIN}}) {
        auto v = parseInt(g.text);
        ASSERT_TRUE(v) << g.text;
        EXPECT_EQ(*v, g.value);
    }

    struct Bad {
        const char* text;
        const char* problem;
    };
    // 2147483648 is one past INT_MAX. Text after the digits is refused, so 1.5 is not cut to 1.
    for (const Bad& b : {Bad{"", "empty"}, Bad{"  ", "empty"}, Bad{"abc", "expected decimal digits"},
                         Bad{"-", "expected decimal digits"}, Bad{"+-1", "after the sign"},
                         Bad{"12a", "after the number"}, Bad{"1 2", "after the number"},
                         Bad{"1.5", "after the number"}, Bad{"2147483648", "does not fit"},
                         Bad{"-99999999999", "does not fit"}}) {
        std::string error;
        EXPECT_FALSE(parseInt(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.problem), std::string::npos) << b.text << ": " << error;
    }
}

} // namespace
} // namespace rr
