/*
 * Checks that numberedKey appends the number to the prefix in plain decimal, without padding or
 * separator, down to INT_MIN and with an empty prefix.
 */
#include "game/names/Values.h"

#include <climits>
#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(NumberedKey, PrefixThenPlainDecimal) {
    struct Case {
        std::string_view prefix;
        int n;
        std::string key;
    };
    const Case cases[] = {
        {Values::unlockCharacter, 0, "UNLOCK_C0"},
        {Values::unlockCharacter, 7, "UNLOCK_C7"},
        {Values::unlockCharacter, 10, "UNLOCK_C10"},
        {Values::unlockCharacter, 11, "UNLOCK_C11"},
        {Values::ADS_COUNT, 1, "VC_1"},
        {"D", -1, "D-1"},
        {"D", INT_MIN, "D-2147483648"},
        {"", 42, "42"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberedKey(c.prefix, c.n), c.key);
}

TEST(NumberedKey, TwoWaysToTheSameSpecialCarKey) {
    // "UNLOCK_C1" followed by 0 spells the same text as the shorter prefix followed by 10.
    EXPECT_EQ(numberedKey(Values::unlockCharacter, 10), numberedKey("UNLOCK_C1", 0));
    EXPECT_EQ(numberedKey(Values::unlockCharacter, 11), numberedKey("UNLOCK_C1", 1));
}

} // namespace
} // namespace rr
