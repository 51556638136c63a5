// Saved integers always read as values the game can play with: sums saturate, values outside a
// key's range are mended once with a log line, and numbers saved as text are read as numbers.

#include <climits>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreTestFiles.h"

namespace rr {
namespace {

// The store is opened by its member initialiser, so before SetUp() runs, and it needs `dir` and
// `log` to be declared ahead of it. Destruction runs the other way, so both still exist when the
// store goes.
class SavedNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { log.setEcho(false); }
    int linesWith(std::string_view text) const {
        int n = 0;
        // The comparison adds 0 or 1 for each line, so tests can demand exactly one line and catch
        // repeated logging.
        for (const std::string& l : log.recent()) n += l.find(text) != std::string::npos;
        return n;
    }
    test::TempDir dir;
    Log log;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::open(dir.path / "save.db", log);
};

TEST_F(SavedNumbersTest, SumsSaturateAtTheLimitsOfInt) {
    struct Case {
        int start, delta, expected;
    } cases[] = {{INT_MAX, 5, INT_MAX}, {INT_MAX - 2, 1, INT_MAX - 1}, {INT_MIN, -1, INT_MIN}, {40, 2, 42}, {0, INT_MAX, INT_MAX}};
    // INT_MAX + 5 must stop at INT_MAX, while INT_MAX - 2 + 1 must give INT_MAX - 1, so the limit
    // does not cut in early.
    for (const Case& c : cases) {
        store->setInt("Gem", c.start);
        store->addInt("Gem", c.delta);
        EXPECT_EQ(store->getInt("Gem"), c.expected) << c.start << " + " << c.delta;
    }
    store->addInt("Fresh", 3);
    EXPECT_EQ(store->getInt("Fresh"), 3) << "an absent key adds to 0";
}

TEST_F(SavedNumbersTest, ValuesOutsideTheirRangeReadMendedAndAreLoggedOnce) {
    using R = KeyValueStore::OutOfRange;
    // Absent gives the caller's fallback and Clamp the nearest limit: a Stage of -1 with fallback
    // 1 reads as 1, a VC_1 of 9 reads as 2. A key with no range, such as Other, reads as saved.
    store->setReadRange("Stage", 0, INT_MAX, R::Absent);
    store->setReadRange("Gem", 0, INT_MAX, R::Clamp);
    store->setReadRange("VC_1", 0, 2, R::Clamp);
    struct Case {
        const char* key;
        int saved, fallback, expected;
    } cases[] = {
        {"Stage", -1, 0, 0}, {"Stage", -1, 1, 1}, {"Stage", INT_MIN, 0, 0}, {"Stage", 12, 0, 12},
        {"Gem", -5, 0, 0},   {"Gem", 7, 0, 7},    {"VC_1", 9, 0, 2},        {"VC_1", -1, 0, 0},
        {"Other", -9, 0, -9},
    };
    for (const Case& c : cases) {
        store->setInt(c.key, c.saved);
        EXPECT_EQ(store->getInt(c.key, c.fallback), c.expected) << c.key << " = " << c.saved;
        // The second read must give the same value again; with the counts below it also shows that
        // repeats stay quiet.
        EXPECT_EQ(store->getInt(c.key, c.fallback), c.expected) << c.key << " = " << c.saved;
    }
    // Stage was set to -1 in two cases and read four times, yet one line is allowed.
    EXPECT_EQ(linesWith("saved key \"Stage\" holds -1, outside 0 to 2147483647; it is read as absent"), 1);
    EXPECT_EQ(linesWith("saved key \"Gem\" holds -5, outside 0 to 2147483647; it is read as 0"), 1);
    EXPECT_EQ(linesWith("saved key \"VC_1\" holds 9"), 1);
    EXPECT_EQ(linesWith("\"Other\""), 0);
}

TEST_F(SavedNumbersTest, NumbersSavedAsTextReadAsNumbersAndOtherTextIsLogged) {
    store->setString("Stage", "57");
    store->setString("Gem", "lots");
    store->setString("Name", "abc");
    EXPECT_EQ(store->getInt("Stage"), 57);
    // Read again so that the count of one below proves the text is logged once, not at each read.
    EXPECT_EQ(store->getInt("Stage"), 57);
    EXPECT_EQ(store->getInt("Gem", 3), 3);
    EXPECT_EQ(store->getString("Name"), "abc");
    EXPECT_EQ(linesWith("saved key \"Stage\" holds the text \"57\"; it is read as the number 57"), 1);
    EXPECT_EQ(linesWith("saved key \"Gem\" holds the text \"lots\", not a whole number; it is read as absent"), 1);
    EXPECT_EQ(linesWith("\"Name\""), 0) << "a string read as a string is no news";

    // The next save of the game keeps the number as an integer.
    store->setInt("Stage", store->getInt("Stage") + 1);
    store->save();
    store.reset();
    store = KeyValueStore::open(dir.path / "save.db", log);
    EXPECT_EQ(store->getInt("Stage"), 58);
}

} // namespace
} // namespace rr
