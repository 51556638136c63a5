// The display names on the tower's labels: one integer draw per name, always from the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/base/Random.h"
#include "game/scenery/RandomName.h"

namespace rr {
namespace {

// Two generators with the same seed run side by side, so each name is checked against the table
// entry at the index the mirror draws. An extra draw inside GetRandomName, or another range, would
// pull the two streams apart and fail with the number of the draw. The second test checks the
// table on its own: its size, duplicates, name lengths and characters.
TEST(RandomName, EachDrawIsTheTableEntryOfOneIntegerDrawBelow100) {
    Random draws(2024), mirror(2024);
    const auto table = RandomName::names();
    std::set<std::string_view> seen;
    for (int i = 0; i < 3000; ++i) {
        const std::string_view name = RandomName::GetRandomName(draws);
        const int index = mirror.range(0, 100);
        ASSERT_EQ(name, table[static_cast<std::size_t>(index)]) << "draw " << i;
        seen.insert(name);
    }
    // Uniform over the whole table: every name comes up.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(RandomName, TableHoldsHundredDistinctShortNames) {
    const auto table = RandomName::names();
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(std::set<std::string_view>(table.begin(), table.end()).size(), 100u);
    int spaced = 0, digits = 0, underscores = 0;
    for (std::string_view n : table) {
        EXPECT_GE(n.size(), 3u) << n;
        EXPECT_LE(n.size(), 17u) << n;
        EXPECT_TRUE(std::all_of(n.begin(), n.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << n;
        EXPECT_NE(n.front(), ' ') << n;
        EXPECT_NE(n.back(), ' ') << n;
        // The comparison adds 0 or 1, so a name with two spaces still counts once.
        spaced += n.find(' ') != std::string_view::npos;
        digits += std::any_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
        underscores += n.find('_') != std::string_view::npos;
    }
    EXPECT_GE(spaced, 5);
    EXPECT_GE(digits, 5);
    EXPECT_GE(underscores, 5);
}

} // namespace
} // namespace rr
