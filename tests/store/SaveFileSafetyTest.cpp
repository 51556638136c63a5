// What the save file refuses: a database holding more than its table, a link in place of the file,
// a name that looks like a URI; and the write-ahead log kept small however many saves are made.

#include <unistd.h>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreTestFiles.h"

namespace rr {
namespace {

using test::execSql;
using test::readBytes;

class SaveFileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { log.setEcho(false); }
    std::unique_ptr<KeyValueStore> openStore(const std::filesystem::path& at) { return KeyValueStore::open(at, log); }

    // The store is destroyed on return, so the file is written and closed before a test reads or
    // alters it directly.
    void writeSave(const std::filesystem::path& at, int stage) {
        auto store = openStore(at);
        store->setInt("Stage", stage);
        store->setInt("Gem", 40);
        store->save();
    }

    test::TempDir dir;
    std::filesystem::path file = dir.path / "save.db";
    Log log;
};

TEST_F(SaveFileSafetyTest, ASaveHoldingTriggersViewsOrOtherObjectsIsRefusedAndNeverRun) {
    const char* extras[] = {
        "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv WHERE key = 'Stage'; END;",
        "CREATE VIEW everything AS SELECT * FROM kv;",
        "CREATE TABLE other (a);",
        "CREATE INDEX by_type ON kv (type);",
    };
    for (const char* sql : extras) {
        SCOPED_TRACE(sql);
        // Each round starts from a good save, so the one added object is the only reason to refuse
        // it.
        writeSave(file, 9);
        execSql(file, sql);
        // Taken after the change and compared with the moved file below: refusing a save must not
        // alter a byte of it.
        const std::string doctored = readBytes(file);
        {
            auto store = openStore(file);
            ASSERT_FALSE(store->movedAsidePath().empty()) << "refused and moved aside";
            EXPECT_EQ(readBytes(store->movedAsidePath()), doctored);
            EXPECT_TRUE(log.contains(", which a save never has"));
            store->setInt("Gem", 41);
            store->save();
        }
        auto again = openStore(file);
        EXPECT_TRUE(again->movedAsidePath().empty()) << "the fresh save is good";
        EXPECT_EQ(again->getInt("Gem"), 41);
        again.reset();
        // Clears the moved-aside file along with the save, so the next round starts from an empty
        // directory.
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) std::filesystem::remove(e.path());
    }
}

TEST_F(SaveFileSafetyTest, ALinkInPlaceOfTheSaveIsNeverFollowedNorItsTargetMade) {
    test::TempDir outside;
    const std::filesystem::path target = outside.path / "elsewhere.db";
    writeSave(target, 9);
    const std::string before = readBytes(target);
    std::filesystem::create_symlink(target, file);
    {
        auto store = openStore(file);
        EXPECT_EQ(store->getInt("Stage"), 0) << "nothing is read through the link";
        store->setInt("Stage", 1);
        store->save();
    }
    EXPECT_TRUE(log.contains("is a symbolic link, which is not followed"));
    // Equal bytes show that neither the opening nor the save of Stage 1 went through the link. The
    // link itself must also stay, not be replaced by a fresh save.
    EXPECT_EQ(readBytes(target), before);
    EXPECT_TRUE(std::filesystem::is_symlink(file));

    const std::filesystem::path dangling = dir.path / "dangling.db", nowhere = outside.path / "made.db";
    std::filesystem::create_symlink(nowhere, dangling);
    // The temporary store is destroyed at the end of this statement, so it has had its chance to
    // write before the check.
    openStore(dangling)->setInt("Gem", 3);
    EXPECT_FALSE(std::filesystem::exists(nowhere)) << "a dangling link must not create its target";
}

TEST_F(SaveFileSafetyTest, ANameLikeAUriIsAPlainPath) {
    // The path must be relative, since only a name starting with "file:" looks like a URI. With a
    // null buffer getcwd allocates the result, hence the free below.
    char* was = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.path.c_str()), 0);
    std::filesystem::create_directory("file:dd");
    writeSave("file:dd/save.db", 4);
    // Read as a URI, the name would lose its "file:" and lead to "dd/save.db". Results are kept in
    // locals and checked once the old working directory is back.
    const bool plain = std::filesystem::exists("file:dd/save.db"), uri = std::filesystem::exists("dd/save.db");
    const int stage = openStore("file:dd/save.db")->getInt("Stage");
    EXPECT_EQ(::chdir(was), 0);
    std::free(was);
    EXPECT_TRUE(plain);
    EXPECT_FALSE(uri);
    EXPECT_EQ(stage, 4);
}

TEST_F(SaveFileSafetyTest, TheWriteAheadLogStaysSmallOverManySaves) {
    auto store = openStore(file);
    std::uintmax_t largest = 0;
    // The rounds reuse 41 keys, "Gem" and K0 to K39, with 200 characters of text each, so about 8
    // KB is live at the end. Both 64 KB limits leave room for that but not for 300 saves piling
    // up.
    for (int i = 0; i < 300; ++i) {
        store->setInt("Gem", i);
        store->setString("K" + std::to_string(i % 40), std::string(200, 'a' + i % 26));
        store->save();
        std::error_code ec;
        // On an error file_size returns the largest uintmax_t, so a round that found no -wal file
        // would exceed the limit too.
        largest = std::max(largest, std::filesystem::file_size(file.string() + "-wal", ec));
    }
    EXPECT_LE(largest, 64u * 1024) << "the log must not grow with the number of saves";
    EXPECT_LE(std::filesystem::file_size(file), 64u * 1024);
}

} // namespace
} // namespace rr
