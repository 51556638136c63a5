// The game on a save another program has locked: play goes on, a notice says progress can't be
// saved, once for that cause, and goes away when the save goes through. A save that could not be
// read and was moved aside is told once.

#include <sqlite3.h>

#include "tests/game/GameFixture.h"
#include "tests/store/StoreTestFiles.h"

namespace rr::test {
namespace {

GameRuntimeDef withServices() {
    GameRuntimeDef def = GameFixture::fixtureDef();
    def.onlineServices = true;
    return def;
}

struct SaveNoticeTest : GameFixture {
    explicit SaveNoticeTest(const GameRuntimeDef& def = withServices()) : GameFixture(def) {}

    std::string notice() const { return rt.saveNotice->shownText(); }

    /// Frames until the notice shows `text` ("" for gone), at most about 5 s of wall time.
    bool noticeBecomes(const std::string& text) {
        for (int i = 0; i < 500 && notice() != text; ++i) {
            frames(1);
            if (notice() != text) ::usleep(10000);
        }
        return notice() == text;
    }

    sqlite3* lockSave() {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        return other;
    }
    static void unlock(sqlite3* other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
};

TEST_F(SaveNoticeTest, ALockedSaveIsToldOnceAndTheNoticeGoesWhenSavingWorksAgain) {
    ASSERT_TRUE(startGame());
    frames(2);
    EXPECT_EQ(notice(), "");

    sqlite3* other = lockSave();
    store->setInt("Gem", 5);
    store->save();
    ASSERT_TRUE(noticeBecomes(SaveNotice::kText));
    EXPECT_EQ(store->getInt("Gem"), 5) << "play goes on in memory";
    unlock(other);
    ASSERT_TRUE(noticeBecomes("")) << "the save went through by itself";
    EXPECT_EQ(store->savedInt("Gem"), 5);

    // The same cause again is not told again; another cause is.
    other = lockSave();
    store->setInt("Gem", 6);
    store->save();
    for (int i = 0; i < 50 && !store->status().failing(SaveStatus::Cause::Locked); ++i) ::usleep(10000);
    ASSERT_TRUE(store->status().failing(SaveStatus::Cause::Locked));
    frames(5);
    EXPECT_EQ(notice(), "");
    unlock(other);
    store->status().report(SaveStatus::Cause::HostStorage, true);  // what the page reports when storage refuses
    ASSERT_TRUE(noticeBecomes(SaveNotice::kText));
    store->status().report(SaveStatus::Cause::HostStorage, false);
    EXPECT_TRUE(noticeBecomes(""));
}

/// A store opened on a save.db that is not a save, before the game starts on it.
struct DamagedSaveFirst {
    TempDir damagedDir;
    Log damagedLog;
    std::unique_ptr<KeyValueStore> damagedStore;
    DamagedSaveFirst() {
        damagedLog.setEcho(false);
        writeBytes(damagedDir.path / "save.db", "these bytes are not a save");
        damagedStore = KeyValueStore::open(damagedDir.path / "save.db", damagedLog);
    }
    GameRuntimeDef def() const {
        GameRuntimeDef d = withServices();
        d.dataDir = damagedDir.path;
        d.store = damagedStore.get();
        return d;
    }
};

struct SetAsideNoticeTest : DamagedSaveFirst, SaveNoticeTest {
    SetAsideNoticeTest() : SaveNoticeTest(def()) {}
};

TEST_F(SetAsideNoticeTest, ASaveMovedAsideAtTheStartIsToldOnceAndStaysLongEnoughToRead) {
    ASSERT_FALSE(damagedStore->movedAsidePath().empty());
    ASSERT_TRUE(startGame());
    frames(1);
    EXPECT_EQ(notice(), SaveNotice::kSetAsideText);
    frames(static_cast<int>(SaveNotice::kLeastShown / GameRuntime::kFrameTime) - 10);
    EXPECT_EQ(notice(), SaveNotice::kSetAsideText) << "shown for the least time although saving works";
    frames(20);
    EXPECT_EQ(notice(), "");
    frames(300);
    EXPECT_EQ(notice(), "") << "told once";
}

} // namespace
} // namespace rr::test
