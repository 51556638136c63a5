/*
 * Exercises the store through its public calls on a save file in a temporary directory: typed
 * reads with fallbacks, replacement, removal, and saves that are locked or have nowhere to go. The
 * usual path is to write through one store, destroy it, then open a second on the same path and
 * compare what comes back. Locks come from raw SQLite connections held beside the store, and the
 * shared log shows what the store reported. SaveStatus is also driven alone, without a store or a
 * file.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

#include "tests/store/StoreTestFiles.h"

namespace rr {
namespace {

using test::TempDir;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { log.setEcho(false); }
    // Reads `file` at the time of the call, so a test may point it at another path before opening.
    std::unique_ptr<KeyValueStore> openStore() { return KeyValueStore::open(file, log); }

    // Declared first because `file` is built from its path, and so also destroyed last. Stores are
    // locals of the test bodies, so they are gone before the log and the directory they use.
    TempDir dir;
    std::filesystem::path file = dir.path / "save.db";
    Log log;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadAsDefaultsAndFallbackOnlyWhenAbsent) {
    auto store = openStore();
    EXPECT_EQ(store->getInt("Stage"), 0);
    EXPECT_EQ(store->getInt("Stage", 1), 1);
    EXPECT_EQ(store->getString("FirstLoadDateTime"), "");
    EXPECT_FALSE(store->hasKey("Stage"));

    store->setInt("Stage", 0);
    EXPECT_TRUE(store->hasKey("Stage"));
    EXPECT_EQ(store->getInt("Stage", 1), 0) << "a stored 0 is a value, not an absent key";
    store->setInt("Stage", 7);
    EXPECT_EQ(store->getInt("Stage"), 7);
    EXPECT_EQ(store->getInt("Stage", 1), 7);

    store->setString("Name", "");
    EXPECT_TRUE(store->hasKey("Name"));
    // The fallback covers a key of the wrong type as well as an absent one: "Name" exists, yet the
    // integer read gives 5.
    EXPECT_EQ(store->getInt("Name", 5), 5) << "a string key has no integer";
}

TEST_F(KeyValueStoreTest, LastSetReplacesTheOtherType) {
    auto store = openStore();
    store->setInt("K", 42);
    store->setString("K", "text");
    EXPECT_EQ(store->getString("K"), "text");
    // The earlier 42 must not show through the text: an integer read gives the default 0, or the
    // caller's fallback, here -3.
    EXPECT_EQ(store->getInt("K"), 0);
    EXPECT_EQ(store->getInt("K", -3), -3);

    store->setInt("K", 9);
    EXPECT_EQ(store->getInt("K"), 9);
    EXPECT_EQ(store->getString("K"), "");

    // The replacement must also be what reaches the file.
    store->setString("K", "again");
    // No save() was called, so "again" is found below only if destroying the store writes pending
    // changes. The reset must come before the reopening: a plain assignment would open the new
    // store while the old one still exists.
    store.reset();
    store = openStore();
    EXPECT_EQ(store->getString("K"), "again");
    EXPECT_EQ(store->getInt("K", -1), -1);
}

TEST_F(KeyValueStoreTest, SavedValuesSurviveReopenAndTheDirectoryIsCreated) {
    // Neither folder exists yet, so both levels have to be created before the file can be.
    file = dir.path / "data" / "rampart" / "save.db";
    // The explicit length 3 keeps the embedded NUL; built from the pointer alone the string would
    // end after "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = openStore();
        store->setInt("Gem", 70);
        store->setInt("Min", INT_MIN);
        store->setInt("Max", INT_MAX);
        store->setInt("Zero", 0);
        store->setString("Empty", "");
        store->setString("Name", "Zoë \"the\" racer");
        store->setString("Nul", withNul);
        store->setInt("Gem", 71); // second write to the same key before the save
        store->save();
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    auto store = openStore();
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_EQ(store->getInt("Gem"), 71);
    EXPECT_EQ(store->getInt("Min"), INT_MIN);
    EXPECT_EQ(store->getInt("Max"), INT_MAX);
    EXPECT_TRUE(store->hasKey("Zero"));
    EXPECT_EQ(store->getInt("Zero", 5), 0);
    EXPECT_TRUE(store->hasKey("Empty"));
    EXPECT_EQ(store->getString("Name"), "Zoë \"the\" racer");
    EXPECT_EQ(store->getString("Nul"), withNul);

    const auto entries = store->entries();
    // Seven distinct keys were set; the second write to "Gem" adds none. Sorted they run Empty,
    // Gem, Max, Min, Name, Nul, Zero, which is why index 0 is the text and index 1 the integer 71.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    EXPECT_EQ(entries.front().key, "Empty");
    EXPECT_FALSE(entries.front().isInt);
    EXPECT_EQ(entries[1].key, "Gem");
    EXPECT_TRUE(entries[1].isInt);
    EXPECT_EQ(entries[1].intValue, 71);
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheFileAtTheNextSave) {
    {
        auto store = openStore();
        store->setInt("Gem", 5);
        store->setString("Name", "x");
        store->save();
        // Memory is emptied at once, but the file still holds both rows from the first save until
        // the save below.
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("Gem"));
        EXPECT_TRUE(store->entries().empty());
        store->save();
    }
    {
        auto store = openStore();
        EXPECT_TRUE(store->entries().empty());
        // Keys set after a delete-all are saved with it.
        store->setInt("Gem", 8);
        // Order within one save counts: "Gem", set before the delete-all, goes with it, while
        // "Stage", set after, stays, leaving one entry.
        store->deleteAll();
        store->setInt("Stage", 3);
        store->save();
    }
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("Gem"));
    EXPECT_EQ(store->getInt("Stage"), 3);
    EXPECT_EQ(store->entries().size(), 1u);
}

TEST_F(KeyValueStoreTest, ARemovedKeyLeavesTheFileAtTheNextSaveAndCanComeBack) {
    {
        auto store = openStore();
        for (const char* key : {"Gem", "Stage", "Owed"}) store->setInt(key, 5);
        store->save();
        store->remove("Owed");
        store->remove("Stage");
        store->remove("Never");  // absent: nothing to do
        EXPECT_FALSE(store->hasKey("Owed"));
        // A removal is a pending change like a set, and it stays one until a save has carried it
        // to the file.
        EXPECT_TRUE(store->unsavedChanges());
        store->setInt("Stage", 6);  // set again before the save: it stays
        store->save();
        // save() may return before the file is written, so the pending flag can only be checked
        // after this wait.
        EXPECT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
        EXPECT_FALSE(store->unsavedChanges());
    }
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("Owed"));
    EXPECT_EQ(store->getInt("Stage"), 6);
    EXPECT_EQ(store->getInt("Gem"), 5);
}

TEST_F(KeyValueStoreTest, WithoutAWritablePlaceTheStoreWorksInMemoryAndSaysSo) {
    // A regular file where the data directory should be: nothing can be created below it.
    test::writeBytes(dir.path / "blocker", "not a directory");
    file = dir.path / "blocker" / "rampart" / "save.db";
    auto store = openStore();
    EXPECT_TRUE(log.contains("progress will not be kept"));
    store->setInt("Gem", 3);
    store->setString("Name", "abc");
    EXPECT_EQ(store->getInt("Gem"), 3);
    EXPECT_EQ(store->getString("Name"), "abc");
    store->save();
    store->save();
    // Destroyed before counting, so that a line logged by the store's last attempt would be
    // counted too. Two saves and the destruction together may complain only once.
    store.reset();
    const auto& lines = log.recent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("not saving") != std::string::npos; }),
              1);
    EXPECT_EQ(test::readBytes(dir.path / "blocker"), "not a directory");
}

/// Waits up to 5 s for a log line with the text, without touching the store.
bool logSaysWithin5s(const Log& log, std::string_view text) {
    // 500 rounds of 10 ms make the 5 s. The check after the loop catches a line that came during
    // the last sleep.
    for (int i = 0; i < 500 && !log.contains(text); ++i) ::usleep(10000);
    return log.contains(text);
}

TEST_F(KeyValueStoreTest, ASaveOnALockedFileReturnsAndGoesThroughByItselfOnceTheLockIsGone) {
    auto store = openStore();
    store->setInt("Gem", 1);
    store->save();
    // Gem 1 must be in the file before the lock is taken, or the saved value checked further down
    // could not be 1.
    ASSERT_TRUE(store->waitForSaves(std::chrono::seconds(5)));

    // Another connection holds the write lock, so the store's save cannot get it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would hold no lock until its first
    // statement needed one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("Gem", 2);
    store->setString("Name", "kept");
    store->save();  // returns: the writer waits, not the caller
    EXPECT_TRUE(logSaysWithin5s(log, "failed (database is locked); the changes are kept and tried again"));
    EXPECT_TRUE(store->status().failing(SaveStatus::Cause::Locked));
    EXPECT_EQ(store->getInt("Gem"), 2) << "memory keeps the change";
    // savedInt tells what has reached the file, getInt what memory holds: 1 against 2 while the
    // lock lasts.
    EXPECT_EQ(store->savedInt("Gem"), 1);
    store->setInt("Stage", 3);
    store->save();  // taken on top of the waiting one
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // No further save: the writer goes on trying by itself.
    EXPECT_TRUE(logSaysWithin5s(log, "works again"));
    EXPECT_FALSE(store->status().anyFailing());
    EXPECT_EQ(store->savedInt("Gem"), 2);
    EXPECT_FALSE(store->unsavedChanges());
    store.reset();
    store = openStore();
    EXPECT_EQ(store->getInt("Gem"), 2);
    EXPECT_EQ(store->getInt("Stage"), 3);
    EXPECT_EQ(store->getString("Name"), "kept");
}

/// Another connection's lock on the save until it lets go: a write lock, or (exclusive) one that
/// keeps even readers out.
struct OtherWriter {
    sqlite3* db = nullptr;
    OtherWriter(const std::filesystem::path& file, bool exclusive) {
        // EXPECT and not ASSERT: gtest's fatal checks return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // In exclusive locking mode SQLite keeps its lock after the COMMIT, until the connection
        // closes. The UPDATE sets each value to itself, so it writes without changing data; it
        // needs the table, so a save must have been made first.
        const char* sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                      "UPDATE kv SET int_value = int_value WHERE key = 'Gem'; COMMIT"
                                    : "BEGIN IMMEDIATE";
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherWriter() {
        // After the exclusive variant no transaction is open, so this fails and its result is
        // ignored; there the close below releases the lock.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// The browser's store has no thread: a save that found the file locked must be tried again on the
// frames that follow (poll), with no further save, and a save locked at the start is merged then.
TEST_F(KeyValueStoreTest, WithoutAThreadALockedSaveIsTriedAgainOnLaterFramesUntilItGoesThrough) {
    struct Case {
        const char* name;
        bool lockedAtStart;
    };
    for (const Case c : {Case{"locked while playing", false}, Case{"locked at the start", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        {
            auto first = openStore();
            first->setInt("Stage", 7);
            first->setInt("Gem", 40);
            first->save();
            ASSERT_TRUE(first->waitForSaves(std::chrono::seconds(5)));
        }
        auto other = std::make_unique<OtherWriter>(file, c.lockedAtStart);
        auto store = KeyValueStore::open(file, log, SaveWriter::Mode::Inline);
        // When the file was locked at the start, its Stage 7 and Gem 40 could not be read. The
        // merge must let this session's Gem 90 win, take Stage 7 from the file and add the unlock
        // key.
        store->setInt("Gem", 90);
        store->setInt("UNLOCK_C4", 10);
        store->save();
        // Without a thread the attempt is made inside save(), so the status can be checked
        // straight away.
        ASSERT_EQ(store->status().current(), SaveStatus::Cause::Locked);
        // Kept to show later that the recovery counted as a change of its own.
        const std::uint64_t whileLocked = store->status().generation();
        EXPECT_TRUE(store->unsavedChanges());
        other.reset();

        // Frames go on (poll once a frame), no save is asked for.
        for (int frame = 0; frame < 500 && store->unsavedChanges(); ++frame) {
            store->poll();
            ::usleep(10000);
        }
        EXPECT_FALSE(store->unsavedChanges());
        EXPECT_EQ(store->status().current(), std::nullopt);
        EXPECT_GT(store->status().generation(), whileLocked);
        EXPECT_EQ(store->getInt("Stage"), 7) << "the file's stage is kept over the session's 0";
        store.reset();
        auto reopened = openStore();
        EXPECT_EQ(reopened->getInt("Stage"), 7);
        EXPECT_EQ(reopened->getInt("Gem"), 90);
        EXPECT_EQ(reopened->getInt("UNLOCK_C4"), 10);
    }
}

TEST(SaveStatusTest, TellsTheFirstTroubleAndCountsEveryChange) {
    SaveStatus status;
    EXPECT_EQ(status.current(), std::nullopt);
    EXPECT_EQ(status.generation(), 0u);
    status.report(SaveStatus::Cause::HostStorage, true);
    status.report(SaveStatus::Cause::Locked, true);
    status.report(SaveStatus::Cause::Locked, true);  // no change
    // Locked was reported second yet is told first, so the choice does not follow the order of
    // reports.
    EXPECT_EQ(status.current(), SaveStatus::Cause::Locked);
    EXPECT_EQ(status.generation(), 2u);
    status.report(SaveStatus::Cause::Locked, false);
    EXPECT_EQ(status.current(), SaveStatus::Cause::HostStorage);
    // Locked ended before anyone asked, so it is not told afterwards; the trouble still going on
    // is.
    EXPECT_EQ(status.takeUntold(), SaveStatus::Cause::HostStorage);
    EXPECT_EQ(status.takeUntold(), std::nullopt) << "each cause is told once";
    EXPECT_TRUE(status.anyFailing());

    // A save moved aside is news: told once, then over.
    status.report(SaveStatus::Cause::SetAside, true);
    status.report(SaveStatus::Cause::HostStorage, false);
    EXPECT_EQ(status.takeUntold(), SaveStatus::Cause::SetAside);
    EXPECT_EQ(status.current(), std::nullopt);
    // The six changes: HostStorage on, Locked on, Locked off, SetAside on, HostStorage off, and
    // SetAside ending once told. The repeated Locked report adds nothing.
    EXPECT_EQ(status.generation(), 6u);
}

// A clean exit waits once for a locked save, not once more in the store's own goodbye.
TEST_F(KeyValueStoreTest, AnExitOnALockedSaveWaitsOnce) {
    auto store = openStore();
    store->setInt("Gem", 1);
    store->save();
    ASSERT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
    OtherWriter other(file, false);
    store->setInt("Gem", 2);
    store->save();
    EXPECT_FALSE(store->waitForSaves(std::chrono::milliseconds(300)));  // the exit's wait
    // The other connection still holds its lock, so Gem 2 cannot be written here either. The
    // logged 100 ms shows that destruction allows only a short extra try once the exit's wait has
    // failed.
    store.reset();
    EXPECT_TRUE(log.contains("could not be saved to " + file.string() + " within 100 ms after the exit's wait"));
}

} // namespace
} // namespace rr
