// Reads run every frame; they must not allocate, even for keys too long for the small-string buffer.

#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"
#include "tests/store/StoreTestFiles.h"
#include "tests/support/AllocCounter.h"


namespace rr {
namespace {

TEST(StoreReads, DoNotAllocate) {
    test::TempDir dir;
    Log log;
    log.setEcho(false);
    auto store = KeyValueStore::open(dir.path / "save.db", log);
    store->setInt(Values::achievementDied, 3);
    store->setString(Values::firstLoadDateTime, "2026-12-23 02:15:00");
    const std::string_view longAbsent = "a key far longer than any small-string buffer";

    // Text read as a number is logged the first time only.
    EXPECT_EQ(store->getInt(Values::firstLoadDateTime, 1), 1);

    test::startCountingAllocations();
    long sum = 0;
    for (int i = 0; i < 100; ++i) {
        sum += store->getInt(Values::achievementDied);
        sum += store->getInt(Values::firstLoadDateTime, 1);
        sum += store->getInt(longAbsent, 2);
        sum += store->hasKey(Values::firstLoadDateTime) ? 1 : 0;
        sum += static_cast<long>(store->getString(longAbsent).size());
    }
    EXPECT_EQ(test::stopCountingAllocations(), 0);
    EXPECT_EQ(sum, 100 * (3 + 1 + 2 + 1));
}

} // namespace
} // namespace rr
