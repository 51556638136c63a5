// A good save that is only busy, read-only or on a full disk is never moved aside or replaced:
// the game plays from what it could read, in memory, and says so once.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreTestFiles.h"
#include "tests/support/RunProgram.h"

namespace rr {
namespace {

using test::readBytes;

/// Runs `body` in a child process (so mounts, a dropped user or file-size limits stay there) and
/// returns what it wrote; an empty text when the child crashed or the setup could not be made.
std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = body();
        const ssize_t n = write(fds[1], out.data(), out.size());
        // Returning would run the rest of the test a second time in the child, and exit() would
        // run exit handlers and flush buffers copied from the parent. Code 1 reports a text that
        // was not fully written.
        _exit(n == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    // While the parent held its own write end open, the read loop below would never see the end of
    // the text.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waits only after reading to the end: a child with more text than the pipe holds would block
    // in its write, and both would wait for ever.
    waitpid(pid, &status, 0);
    // After a crash or a nonzero exit the result is "child failed: " and whatever had arrived.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed: " + out;
}

/// In the child: a mount namespace of its own, so mounts vanish with it. False when not allowed.
bool privateMounts() {
    // The order matters: the new namespace comes first, so that making the mounts private does not
    // touch the system's own. Private then keeps later mounts from spreading back.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Each test starts from a closed save with Stage 7 and Gem 250, and from a copy of its bytes to
// compare with afterwards.
class GoodSaveKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        auto store = KeyValueStore::open(file, log);
        store->setInt("Stage", 7);
        store->setInt("Gem", 250);
        store->save();
        // Closes the store before the bytes are taken, so that the copy shows the file at rest.
        store.reset();
        original = readBytes(file);
        ASSERT_FALSE(original.empty());
    }

    /// Nothing was moved aside or added, and the save holds its bytes of before.
    void expectSaveUntouched() {
        // Bytes are compared rather than values, so a save rewritten with the same numbers would
        // show too.
        EXPECT_EQ(readBytes(file), original);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
    }

    /// The log lines that contain the text.
    int linesWith(std::string_view text) const {
        int n = 0;
        // Adds 1 for each matching line, however often the text occurs in it.
        for (const std::string& l : log.recent()) n += l.find(text) != std::string::npos;
        return n;
    }

    // Declared before the file path, which is built from it; members are initialized in the order
    // of declaration.
    test::TempDir dir;
    std::filesystem::path file = dir.path / "save.db";
    Log log;
    std::string original;

    /// A second connection that keeps even readers out of the save until it is closed (exclusive
    /// locking mode holds the lock after its write); null when it could not take the lock.
    sqlite3* holdExclusiveLock() {
        sqlite3* other = nullptr;
        // The UPDATE sets Gem to the value it already has, so the lock is taken without changing
        // the player's numbers.
        if (sqlite3_open(file.c_str(), &other) != SQLITE_OK ||
            sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "UPDATE kv SET int_value = int_value WHERE key = 'Gem'; COMMIT",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            // SQLite can hand out a connection even when opening fails, so it is closed on both
            // failure paths.
            sqlite3_close(other);
            return nullptr;
        }
        // The caller must close the connection; that is what frees the lock.
        return other;
    }
};

TEST_F(GoodSaveKeptTest, LockedByAnotherConnectionIsLeftAsItIsAndNotWritten) {
    sqlite3* other = holdExclusiveLock();
    ASSERT_NE(other, nullptr);
    {
        // The store lives and dies inside this block while the lock is held, so closing it cannot
        // write the save either.
        auto store = KeyValueStore::open(file, log);
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(linesWith("cannot be read now (database is locked); it is left as it is"), 1);
        EXPECT_EQ(linesWith("could not be read"), 0);
        store->setInt("Stage", 1);
        store->save();
        store->save();
        // savedInt() gives what is in the save as far as the store knows, not the Stage 1 in
        // memory. The file was never read, hence 0.
        EXPECT_EQ(store->savedInt("Stage"), 0) << "nothing was saved this session";
    }
    sqlite3_close(other);
    expectSaveUntouched();
    auto store = KeyValueStore::open(file, log);
    EXPECT_EQ(store->getInt("Stage"), 7);
    EXPECT_EQ(store->getInt("Gem"), 250);
}

TEST_F(GoodSaveKeptTest, ASaveLockedAtTheStartIsMergedOnceItCanBeReadNeverLosingProgress) {
    sqlite3* other = holdExclusiveLock();
    ASSERT_NE(other, nullptr);
    auto store = KeyValueStore::open(file, log);
    EXPECT_EQ(store->getInt("Stage"), 0) << "played from nothing while locked";
    store->setInt("Stage", 2);   // less than the file's 7
    store->setInt("Gem", 300);   // more than the file's 250
    store->setInt("UNLOCK_C3", 10);  // not in the file at all
    store->save();
    EXPECT_TRUE(store->status().failing(SaveStatus::Cause::Locked));
    // Frees the lock, after which the save still waiting can go through without another save()
    // call.
    sqlite3_close(other);
    ASSERT_TRUE(store->waitForSaves(std::chrono::seconds(10)));
    EXPECT_TRUE(log.contains("can be read again; merged this session's"));
    store->poll();
    // Read after poll(): the larger number wins for each key, so Stage goes from this session's 2
    // to the file's 7, while Gem keeps 300 over 250.
    EXPECT_EQ(store->getInt("Stage"), 7) << "the file's larger stage is played on";
    EXPECT_EQ(store->getInt("Gem"), 300);
    EXPECT_FALSE(store->status().anyFailing());
    store.reset();
    // A fresh store shows that the merge reached the file and not only memory, with the car the
    // file did not have.
    auto reopened = KeyValueStore::open(file, log);
    EXPECT_EQ(reopened->getInt("Stage"), 7);
    EXPECT_EQ(reopened->getInt("Gem"), 300);
    EXPECT_EQ(reopened->getInt("UNLOCK_C3"), 10);
}

TEST_F(GoodSaveKeptTest, AGameOnALockedSavePlaysWithoutItAndItsSummaryShowsOnlyWhatWasSaved) {
    sqlite3* other = holdExclusiveLock();
    ASSERT_NE(other, nullptr);
    const auto [code, out] = test::runProgram(RAMPART_BINARY, "--headless --autoplay --stages 1 --seed 1 --data-dir " + test::shellQuoted(dir.path),
                                              test::ErrorOutput::Merged);
    // A locked save is no failure for the game: it plays its stage and exits normally.
    EXPECT_EQ(code, 0) << out;
    // The game has ended by now, so it had no moment in which the save was free.
    sqlite3_close(other);
    EXPECT_NE(out.find("cannot be read now (database is locked); it is left as it is"), std::string::npos) << out;
    EXPECT_NE(out.find("\"stagesCleared\":1,"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"frames\":"), std::string::npos) << out;
    // The summary reports the saved side, stage 0 and gem 0, although one stage was cleared and
    // play had reached Stage 2.
    EXPECT_NE(out.find(",\"stage\":0,\"gem\":0,"), std::string::npos) << "nothing reached the file: " << out;
    EXPECT_NE(out.find("this session's progress was not all saved: it ended at Stage 2"), std::string::npos) << out;
    expectSaveUntouched();
}

TEST_F(GoodSaveKeptTest, ReadOnlyFolderPlaysWithItsProgressAndSaysItIsNotKept) {
    const std::string result = inChild([&]() -> std::string {
        std::string how;
        // The folder is mounted onto itself and then remounted, because Linux does not apply the
        // read-only flag in the first bind call.
        if (privateMounts() && mount(dir.path.c_str(), dir.path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
            how = "read-only mount";
        } else {
            // No mounts allowed: a folder without write permission, as a user who cannot override it.
            chmod(dir.path.c_str(), 0555);
            // Root ignores the folder's permissions, so it has to be given up. The group goes
            // first: after setuid() the process may no longer change it.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot drop root";
            how = "read-only folder";
        }
        Log childLog;
        childLog.setEcho(false);
        auto store = KeyValueStore::open(file, childLog);
        // Fields are split by "|". An empty moved-aside path leaves two bars together, so a good
        // run reads "|7|250||8|7|": the values loaded, then Stage 8 in memory and 7 in the file.
        std::string out = how + "|" + std::to_string(store->getInt("Stage")) + "|" +
                          std::to_string(store->getInt("Gem")) + "|" + store->movedAsidePath().string() + "|";
        store->setInt("Stage", 8);
        store->save();
        out += std::to_string(store->getInt("Stage")) + "|" + std::to_string(store->savedInt("Stage")) + "|";
        for (const std::string& l : childLog.recent()) out += l + "\n";
        return out;
    });
    // Unlike the mounts, a permission changed by the child stays on the real folder, so it is put
    // back here.
    chmod(dir.path.c_str(), 0755);
    SCOPED_TRACE(result);
    EXPECT_NE(result.find("|7|250||8|7|"), std::string::npos) << "plays from the saved values, in memory";
    EXPECT_NE(result.find("cannot be written now ("), std::string::npos);
    EXPECT_NE(result.find("playing with its progress in memory; saves are tried again until they go through"),
              std::string::npos);
    EXPECT_EQ(result.find("could not be read"), std::string::npos);
    expectSaveUntouched();
}

TEST_F(GoodSaveKeptTest, FullDiskPlaysFromTheSaveAndWritesOnceThereIsRoom) {
    const std::string result = inChild([&]() -> std::string {
        // A small filesystem of its own, filled up; without mounts, a file-size limit does the same.
        const std::filesystem::path small = dir.path / "small";
        std::filesystem::create_directories(small);
        const std::filesystem::path saved = small / "save.db";
        const std::filesystem::path filler = small / "filler";
        std::string how;
        std::function<void()> makeRoom;
        if (privateMounts() && mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") == 0) {
            how = "full tmpfs";
            // Copied after the mount, which hides whatever the folder held before.
            std::filesystem::copy_file(file, saved);
            std::FILE* f = std::fopen(filler.c_str(), "wb");
            const std::string block(4096, 'x');
            // Each block is flushed so that it reaches the filesystem at once; the loop ends when
            // a write or flush fails for lack of room.
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
            }
            std::fclose(f);
            makeRoom = [&] { std::filesystem::remove(filler); };
        } else {
            how = "file-size limit";
            std::filesystem::copy_file(file, saved);
            // By default this signal kills the process at the limit; ignored, the write fails with
            // an error instead.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // The save may not grow past its present size. Only the soft limit is lowered, so
            // makeRoom() may raise it again.
            const rlimit tight{static_cast<rlim_t>(std::filesystem::file_size(saved)), limit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &tight);
            // The limit is captured by value, since the variable is gone when makeRoom() is called
            // outside this block.
            makeRoom = [limit] { setrlimit(RLIMIT_FSIZE, &limit); };
        }
        const std::string before = readBytes(saved);
        Log childLog;
        childLog.setEcho(false);
        auto store = KeyValueStore::open(saved, childLog);
        std::string out = how + "|" + std::to_string(store->getInt("Stage")) + "|" + std::to_string(store->getInt("Gem")) +
                          "|" + store->movedAsidePath().string() + "|";
        store->setInt("Gem", 260);
        store->save();
        // Taken before room is made, so it shows that the failed save left the file as it was.
        out += std::string(readBytes(saved) == before ? "unchanged" : "changed") + "|";
        makeRoom();
        // No second save() is made: the one that failed is tried again and brings Gem 260 into the
        // file.
        store->waitForSaves(std::chrono::seconds(5));
        out += std::to_string(store->savedInt("Gem")) + "|";
        // Closed first, because the assignment below would otherwise open the second store while
        // the first still had the file.
        store.reset();
        store = KeyValueStore::open(saved, childLog);
        out += std::to_string(store->getInt("Gem")) + "|" + std::to_string(store->getInt("Stage")) + "|";
        for (const std::string& l : childLog.recent()) out += l + "\n";
        return out;
    });
    SCOPED_TRACE(result);
    // Loaded 7 and 250, nothing moved aside, file unchanged while full, then 260 saved, and 260
    // with Stage 7 after reopening.
    EXPECT_NE(result.find("|7|250||unchanged|260|260|7|"), std::string::npos);
    EXPECT_NE(result.find("playing with its progress in memory; saves are tried again until they go through"),
              std::string::npos);
    EXPECT_EQ(result.find("could not be read"), std::string::npos);
}

} // namespace
} // namespace rr
