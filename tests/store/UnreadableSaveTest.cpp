// Save files the store cannot use are moved aside untouched; odd rows in a good file are skipped.

#include <random>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MoveAside.h"
#include "tests/store/StoreTestFiles.h"

namespace rr {
namespace {

using test::execSql;
using test::readBytes;
using test::writeBytes;

class UnreadableSaveTest : public ::testing::Test {
protected:
    void SetUp() override { log.setEcho(false); }
    std::unique_ptr<KeyValueStore> openStore() { return KeyValueStore::open(file, log); }

    /// A real save with enough data to span many pages.
    std::string bigSaveBytes() {
        {
            // No save() is needed: the store writes its 400 rows when the block ends, and the file
            // is then closed and can be read whole.
            auto store = openStore();
            for (int i = 0; i < 400; ++i) store->setString("K" + std::to_string(i), std::string(100, 'a' + i % 26));
        }
        std::string bytes = readBytes(file);
        // Frees the name, so the test can put its damaged version of these bytes there.
        std::filesystem::remove(file);
        return bytes;
    }

    /// Opens the bad file at `file` and checks the whole recovery: fresh store, old bytes kept aside,
    /// one log line, and a new save that works.
    void expectMovedAsideAndFreshStart(const std::string& oldBytes) {
        auto store = openStore();
        EXPECT_TRUE(store->entries().empty());
        // A copy, since `auto` drops any reference, so the path is still usable after the store is
        // reset.
        const auto aside = store->movedAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), file.parent_path());
        // rfind with position 0 looks only at the start, so this asks whether the name begins with
        // the prefix.
        EXPECT_EQ(aside.filename().string().rfind("save.db.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(readBytes(aside), oldBytes);
        EXPECT_TRUE(log.contains("STORE: save file " + file.string() + " could not be read ("));
        EXPECT_TRUE(log.contains("moved it aside to " + aside.string() + "; starting with a fresh save"));

        store->setInt("Gem", 5);
        store->save();
        store.reset();
        store = openStore();
        EXPECT_TRUE(store->movedAsidePath().empty()) << "the new save must be good";
        EXPECT_EQ(store->getInt("Gem"), 5);
        // Checked a second time because saving and reopening the new file must leave the old one
        // alone.
        EXPECT_EQ(readBytes(aside), oldBytes);
    }

    test::TempDir dir;
    std::filesystem::path file = dir.path / "save.db";
    Log log;
};

TEST_F(UnreadableSaveTest, RandomBytes) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    writeBytes(file, bytes);
    expectMovedAsideAndFreshStart(bytes);
}

TEST_F(UnreadableSaveTest, TruncatedDatabase) {
    const std::string whole = bigSaveBytes();
    // Makes sure the half size below is more than 8192 bytes, so it keeps more than the one page
    // of the 4096 case.
    ASSERT_GT(whole.size(), 16384u);
    // 4096 keeps just the first page at SQLite's default page size, half the file loses later
    // pages, and 50 ends inside the 100-byte database header.
    for (const std::size_t size : {std::size_t{4096}, whole.size() / 2, std::size_t{50}}) {
        SCOPED_TRACE("truncated to " + std::to_string(size));
        const std::string bytes = whole.substr(0, size);
        writeBytes(file, bytes);
        expectMovedAsideAndFreshStart(bytes);
        std::filesystem::remove(file);
    }
}

TEST_F(UnreadableSaveTest, DatabaseOfTheWrongShape) {
    // In order: no kv table at all; kv without the typed columns; kv without a primary key; an
    // added column that is NOT NULL with no default, so a row giving only the four known columns
    // could not be inserted; and a view where the table should be.
    const char* shapes[] = {
        "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('me', 10);",
        "CREATE TABLE kv (key TEXT PRIMARY KEY, value BLOB); INSERT INTO kv VALUES ('Gem', 5);",
        "CREATE TABLE kv (key TEXT, type TEXT, int_value INTEGER, text_value TEXT);",
        "CREATE TABLE kv (key TEXT PRIMARY KEY, type TEXT, int_value INTEGER, text_value TEXT, extra INTEGER NOT NULL);",
        "CREATE TABLE t (a); CREATE VIEW kv AS SELECT a AS key, a AS type, a AS int_value, a AS text_value FROM t;",
    };
    for (const char* sql : shapes) {
        SCOPED_TRACE(sql);
        execSql(file, sql);
        // The bytes are read as the argument, before the store opens the file, so they are what
        // the moved file must still hold.
        expectMovedAsideAndFreshStart(readBytes(file));
        std::filesystem::remove(file);
    }
}

TEST_F(UnreadableSaveTest, AColumnALaterVersionAddsKeepsTheSaveReadableAndWritable) {
    // Unlike the refused shape with an extra NOT NULL column, this one has a default and accepts
    // NULL, so rows can be written without knowing about it.
    execSql(file, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, text_value TEXT, "
                  "added_by_later INTEGER DEFAULT 3); INSERT INTO kv VALUES ('Stage', 'int', 9, NULL, 5);");
    {
        auto store = openStore();
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(store->getInt("Stage"), 9);
        store->setInt("Gem", 4);
        store->save();
        EXPECT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
    }
    auto store = openStore();
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_EQ(store->getInt("Stage"), 9);
    EXPECT_EQ(store->getInt("Gem"), 4);
}

// Reads the version with a connection of its own and returns -1 when the file cannot be opened or
// queried. A store should be closed first, so that the answer is about the finished file.
int userVersion(const std::filesystem::path& p) {
    sqlite3* db = nullptr;
    int version = -1;
    sqlite3_stmt* q = nullptr;
    // Opened read-only and without the create flag, so asking about a missing file does not make
    // one.
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        version = sqlite3_column_int(q, 0);
    // Reached on failure as well: SQLite accepts a null statement here, and a connection whose
    // opening failed still has to be closed.
    sqlite3_finalize(q);
    sqlite3_close(db);
    return version;
}

TEST_F(UnreadableSaveTest, TheSaveCarriesItsShapeVersionAndALaterVersionIsStillRead) {
    const std::string table = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, text_value TEXT";
    struct Case {
        const char* name;
        std::string sql;  // empty: no file before the first start
        int before;
        int after;
    };
    // SQLite reports 0 for a database whose version was never set, and a save must raise that to
    // 1. The later 7 must stay 7: lowering it would misstate the shape of a table that still has
    // the added column. The -1 of the first case is not checked, as there is no file yet.
    const Case cases[] = {
        {"a new save", "", -1, 1},
        {"a save from before versions", table + "); INSERT INTO kv VALUES ('Stage', 'int', 9, NULL);", 0, 1},
        {"a later version's save", "PRAGMA user_version = 7; " + table + ", added INTEGER DEFAULT 3);"
                                   "INSERT INTO kv VALUES ('Stage', 'int', 9, NULL, 5);", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (!c.sql.empty()) {
            execSql(file, c.sql);
            EXPECT_EQ(userVersion(file), c.before);
        }
        {
            auto store = openStore();
            EXPECT_TRUE(store->movedAsidePath().empty());
            // The new save has no "Stage" and reads as 0; both prepared files hold 9.
            EXPECT_EQ(store->getInt("Stage"), c.sql.empty() ? 0 : 9);
            store->setInt("Gem", 4);
            store->save();
            EXPECT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
        }
        EXPECT_EQ(userVersion(file), c.after);
        auto store = openStore();
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(store->getInt("Gem"), 4);
    }
}

TEST_F(UnreadableSaveTest, CorruptPageInsideTheDatabase) {
    std::string bytes = bigSaveBytes();
    // Scribble over the header of one b-tree page; the file header stays valid.
    for (std::size_t i = 3 * 4096; i < 3 * 4096 + 64; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(file, bytes);
    expectMovedAsideAndFreshStart(bytes);
}

TEST_F(UnreadableSaveTest, ItsWalFileTravelsWithItAndDoesNotLeakIntoTheNewSave) {
    // An unusable database whose latest rows live only in its -wal file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the log into the database and deletes it. This
    // switch leaves the -wal file in place, with the row still in it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE scores (points INTEGER);"
                           "INSERT INTO scores VALUES (1234);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto wal = std::filesystem::path(file.string() + "-wal");
    ASSERT_TRUE(std::filesystem::exists(wal));
    const std::string walBytes = readBytes(wal);

    auto store = openStore();
    const auto aside = store->movedAsidePath();
    ASSERT_FALSE(aside.empty());
    // SQLite finds a log by the database's name plus "-wal", so the log has to take the new name
    // too, or its rows would be lost to the moved database.
    EXPECT_EQ(readBytes(aside.string() + "-wal"), walBytes);
    store->setInt("Gem", 1);
    store.reset();
    store = openStore();
    EXPECT_TRUE(store->movedAsidePath().empty());
    // One entry, the Gem just set: nothing of the old log was applied to the new file of the same
    // name.
    EXPECT_EQ(store->entries().size(), 1u);

    // The moved pair still opens as the old database, rows from the -wal included.
    ASSERT_EQ(sqlite3_open(aside.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 1234);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST_F(UnreadableSaveTest, EachBadFileGetsItsOwnName) {
    writeBytes(file, "first bad file");
    // The temporary store is gone at the end of the statement, so the next bad file can be written
    // under the same name; `auto` keeps a copy of the path.
    auto first = openStore()->movedAsidePath();
    writeBytes(file, "second bad file");
    auto second = openStore()->movedAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both openings may fall within one second, so the time in the name is not enough to tell them
    // apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(first), "first bad file");
    EXPECT_EQ(readBytes(second), "second bad file");
}

TEST_F(UnreadableSaveTest, OnlyTheLastThreeMovedAsideSavesAreKept) {
    // An old one with a companion, from a start years ago.
    const std::string oldest = file.string() + ".unreadable-20200101-000000";
    writeBytes(oldest, "oldest");
    writeBytes(oldest + "-wal", "its log");
    std::vector<std::filesystem::path> aside;
    // With the old one these make five moved-aside saves. Three are kept, so the oldest and the
    // first of this loop go, and aside[1] to aside[3] hold "bad file 2" to "bad file 4".
    for (int i = 1; i <= 4; ++i) {
        writeBytes(file, "bad file " + std::to_string(i));
        aside.push_back(openStore()->movedAsidePath());
    }
    EXPECT_FALSE(std::filesystem::exists(oldest));
    EXPECT_FALSE(std::filesystem::exists(oldest + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(aside[0])) << "the first of this session is the fourth newest";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(readBytes(aside[static_cast<std::size_t>(i)]), "bad file " + std::to_string(i + 1));
    EXPECT_TRUE(log.contains("removed " + oldest + ": only the last 3 unreadable saves are kept"));
}

TEST_F(UnreadableSaveTest, AnOldMovedAsideSaveWithMoreProgressIsNeverRemoved) {
    // Refused for its trigger, yet its rows read: it holds a player's stage 12.
    const std::string progress = file.string() + ".unreadable-20200101-000000";
    // The row goes in before the trigger is created; the other way round the trigger would wipe it
    // at once.
    execSql(progress, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, text_value TEXT);"
                      "INSERT INTO kv VALUES ('Stage', 'int', 12, NULL);"
                      "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
    const std::string progressBytes = readBytes(progress);
    const std::string noProgress = file.string() + ".unreadable-20200101-000001";
    execSql(noProgress, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, text_value TEXT);"
                        "INSERT INTO kv VALUES ('Stage', 'int', 0, NULL);"
                        "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
    const std::string unreadable = file.string() + ".unreadable-20200101-000002";
    writeBytes(unreadable, "not a database");
    // Three new files use up the whole limit of three, so all three older ones are due for
    // removal. Only the one whose Stage 12 exceeds the fresh save's survives.
    for (int i = 1; i <= 3; ++i) {
        writeBytes(file, "bad file " + std::to_string(i));
        ASSERT_FALSE(openStore()->movedAsidePath().empty());
    }
    EXPECT_EQ(readBytes(progress), progressBytes);
    EXPECT_TRUE(log.contains("kept " + progress + ": its \"Stage\" 12 is more than this save's"));
    EXPECT_FALSE(std::filesystem::exists(noProgress)) << "nothing in it beats the fresh save";
    EXPECT_FALSE(std::filesystem::exists(unreadable)) << "nothing in it can be read";
}

TEST_F(UnreadableSaveTest, TheRowsADamagedSaveStillHoldsAreCopiedIntoTheFreshSave) {
    // Refused for its trigger, yet every row reads.
    execSql(file, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, text_value TEXT);"
                  "INSERT INTO kv VALUES ('Stage', 'int', 12, NULL), ('Gem', 'int', 340, NULL), ('Name', 'string', NULL, 'me'),"
                  "('Odd', 'blob', NULL, NULL);"
                  "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
    const std::string oldBytes = readBytes(file);
    std::filesystem::path aside;
    {
        auto store = openStore();
        aside = store->movedAsidePath();
        ASSERT_FALSE(aside.empty());
        // The copied values can be read as soon as the store is open, not only after another
        // start.
        EXPECT_EQ(store->getInt("Stage"), 12);
        EXPECT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
    }
    EXPECT_EQ(readBytes(aside), oldBytes);
    EXPECT_TRUE(log.contains("copied the 3 values that could still be read from " + aside.string() + " into the fresh save"));
    // The test never calls save() or sets a key, so what this second store finds was written by
    // the recovery itself.
    auto store = openStore();
    EXPECT_TRUE(store->movedAsidePath().empty()) << "the fresh save is good";
    EXPECT_EQ(store->getInt("Stage"), 12);
    EXPECT_EQ(store->getInt("Gem"), 340);
    EXPECT_EQ(store->getString("Name"), "me");
    EXPECT_EQ(store->entries().size(), 3u);
}

TEST_F(UnreadableSaveTest, AWriteAheadLogReadAtOpenIsLogged) {
    const std::filesystem::path copy = dir.path / "copy";
    std::filesystem::create_directories(copy);
    // Makes a real save with its table; the temporary store is closed again before the other
    // connection opens the file.
    openStore()->setInt("Stage", 1);
    {
        // The store empties its log after every save; a connection that does not leaves one, and a
        // copy taken while it is open is what a kill leaves.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // With automatic checkpoints off, the new row stays in the -wal file and does not reach
        // the main file.
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_autocheckpoint=0; INSERT OR REPLACE INTO kv VALUES ('Gem', 'int', 9, NULL)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Both copies must be made before the close below, which would move the row into the main
        // file and delete the log.
        std::filesystem::copy_file(file, copy / "save.db");
        std::filesystem::copy_file(file.string() + "-wal", copy / "save.db-wal");
        sqlite3_close(other);
    }
    // The log object is shared, so this shows that the message checked below comes from opening
    // the copy.
    EXPECT_FALSE(log.contains("write-ahead log"));
    auto store = KeyValueStore::open(copy / "save.db", log);
    EXPECT_EQ(store->getInt("Gem"), 9);
    EXPECT_TRUE(log.contains("save file " + (copy / "save.db").string() + " had a write-ahead log of "));
}

TEST(AsideName, UsesTheLocalTimeAndSkipsTakenNames) {
    test::TempDir dir;
    const auto file = dir.path / "save.db";
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 11 is December; -1 leaves daylight saving to
    // mktime. As mktime takes these fields as local time, the expected name is the same in each
    // time zone.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 23;
    local.tm_hour = 2;
    local.tm_min = 15;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const std::string base = file.string() + ".unreadable-20261223-021500";

    EXPECT_EQ(asideName(file, when), base);
    writeBytes(base, "taken");
    EXPECT_EQ(asideName(file, when), base + "-2");
    // Only the companion exists, not the "-2" file itself. Using "-2" anyway would pair a moved
    // save with a file that is not its own.
    writeBytes(base + "-2-shm", "a companion makes the name taken too");
    EXPECT_EQ(asideName(file, when), base + "-3");
}

TEST_F(UnreadableSaveTest, RowsOfAnUnexpectedTypeAreSkippedAndTheFileKept) {
    {
        auto store = openStore();
        store->setInt("Gem", 70);
        store->setString("Name", "abc");
    }
    // Five rows that cannot be used: an unknown type, an int without a number, 1099511627776 (2 to
    // the power 40, too big for a 32-bit int), a string without text, and a key stored as a blob
    // whose bytes spell "KK".
    execSql(file,
            "INSERT INTO kv VALUES ('Float', 'float', 1, NULL);"
            "INSERT INTO kv VALUES ('IntAsText', 'int', NULL, 'seven');"
            "INSERT INTO kv VALUES ('TooBig', 'int', 1099511627776, NULL);"
            "INSERT INTO kv VALUES ('NoText', 'string', 3, NULL);"
            "INSERT INTO kv VALUES (x'4b4b', 'int', 1, NULL);");
    auto store = openStore();
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_EQ(store->getInt("Gem"), 70);
    EXPECT_EQ(store->getString("Name"), "abc");
    for (const char* key : {"Float", "IntAsText", "TooBig", "NoText", "KK"}) {
        EXPECT_FALSE(store->hasKey(key)) << key;
    }
    // Only the two good rows count: a skipped row must not appear as an entry with a default
    // value.
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_TRUE(log.contains("STORE: skipped saved key \"Float\""));
    EXPECT_TRUE(log.contains("STORE: skipped saved key \"TooBig\""));

    // Setting a skipped key replaces its row.
    store->setInt("Float", 2);
    store.reset();
    store = openStore();
    EXPECT_EQ(store->getInt("Float"), 2);
}

TEST_F(UnreadableSaveTest, AnEmptyFileBecomesTheSave) {
    // SQLite takes a zero-length file for an empty database, so there is nothing to refuse and
    // nothing to move aside.
    writeBytes(file, "");
    auto store = openStore();
    EXPECT_TRUE(store->movedAsidePath().empty());
    store->setInt("Gem", 9);
    store.reset();
    store = openStore();
    EXPECT_EQ(store->getInt("Gem"), 9);
}

} // namespace
} // namespace rr
