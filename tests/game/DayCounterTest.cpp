/*
 * Runs countDays against a real key-value store in a scratch folder, with fixed times in place of
 * the clock and a recorder in place of analytics. Calls within a test share one store, so the
 * first-load time saved by the first call is what later calls measure from. Checks cover the
 * returned day, the saved keys and the logged event names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/DayCounter.h"
#include "tests/support/TestFolder.h"

namespace rr {
namespace {

// Keeps event names in call order and drops parameters and currency events, so a test can compare
// the whole sequence at once.
struct RecordedEvents : Analytics {
    std::vector<std::string> names;
    void logEvent(std::string_view name) override { names.emplace_back(name); }
    void logEvent(std::string_view name, std::string_view, long long) override { names.emplace_back(name); }
    void logEarnVirtualCurrency(std::string_view, long long) override {}
    void logSpendVirtualCurrency(std::string_view, std::string_view, long long) override {}
};

struct DayCounter : ::testing::Test {
    Log log;
    test::TestFolder folder{"rampart-days"};
    const std::filesystem::path& dir = folder.path();
    std::unique_ptr<KeyValueStore> store;
    RecordedEvents events;
    DateTime start = DateTime::fromParts(2026, 12, 23, 9, 30, 5);

    void SetUp() override {
        log.setEcho(false);
        store = KeyValueStore::open(dir / "save.db", log);
    }
    void TearDown() override { store.reset(); }
    int count(DateTime now) { return countDays(*store, now, &events, log); }
};

TEST_F(DayCounter, FirstStartStoresTheTimeAndLogsD0Once) {
    EXPECT_EQ(count(start), 0);
    EXPECT_EQ(store->getString("FirstLoadDateTime"), "2026-12-23 09:30:05");
    EXPECT_EQ(store->getInt("Day"), 0);
    EXPECT_EQ(store->getInt("D0"), 1);
    // Five hours later is still day 0, and D0 must not be logged again.
    EXPECT_EQ(count(start + TimeSpan::fromHours(5)), 0);
    EXPECT_EQ(events.names, (std::vector<std::string>{"D0"}));
}

TEST_F(DayCounter, LaterDaysCountWholeDaysAndLogOnlyTheFirstTwo) {
    count(start);
    // 47.9 / 24 is 1.996, cut to 1; 48 / 24 is exactly 2, a day that logs no event.
    EXPECT_EQ(count(start + TimeSpan::fromHours(47.9)), 1);
    EXPECT_EQ(count(start + TimeSpan::fromHours(48)), 2);
    EXPECT_EQ(store->getInt("Day"), 2);
    EXPECT_EQ(events.names, (std::vector<std::string>{"D0", "D1"}));
    // A clock set back more than a day: the day is negative and its event is logged under that name.
    EXPECT_EQ(count(start - TimeSpan::fromHours(25)), -1);
    // -25 / 24 is -1.04, cut toward zero to -1; rounding down would give -2.
    EXPECT_EQ(events.names.back(), "D-1");
}

TEST_F(DayCounter, AnUnreadableFirstTimeCountsAsAFreshStart) {
    store->setString("FirstLoadDateTime", "yesterday-ish");
    EXPECT_EQ(count(start), 0);
    EXPECT_EQ(store->getString("FirstLoadDateTime"), "2026-12-23 09:30:05");
    EXPECT_TRUE(log.contains("\"FirstLoadDateTime\" holds \"yesterday-ish\", which is no date"));
    EXPECT_EQ(events.names, (std::vector<std::string>{"D0"}));
}

} // namespace
} // namespace rr
