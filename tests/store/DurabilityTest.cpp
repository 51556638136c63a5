// A process killed at any moment keeps exactly what it had saved.

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreTestFiles.h"

namespace rr {
namespace {

/// Runs `child` in a forked process; it gets a pipe end to signal readiness with one byte and must
/// not return. Returns the child's pid once its first byte arrived, or -1 when it died first.
template <typename Child>
pid_t startChild(Child child) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(3);
    }
    ::close(fds[1]);
    char byte = 0;
    const ssize_t got = ::read(fds[0], &byte, 1);
    ::close(fds[0]);
    if (got != 1) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void killChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended some other way";
}

void signalReady(int fd) {
    const char byte = 1;
    if (::write(fd, &byte, 1) != 1) ::_exit(4);
}

TEST(StoreDurability, AKilledProcessKeepsWhatItSavedAndLosesTheRest) {
    test::TempDir dir;
    const auto file = dir.path / "save.db";
    const pid_t pid = startChild([&](int ready) {
        Log log;
        log.setEcho(false);
        auto store = KeyValueStore::open(file, log);
        store->setInt("Gem", 70);
        store->setString("FirstLoadDateTime", "2026-12-23 02:15:00");
        store->save();
        store->setInt("Stage", 4);
        store->save();
        if (!store->waitForSaves(std::chrono::seconds(5))) ::_exit(5);
        // Not saved: lost when the process dies, including the delete-all.
        store->deleteAll();
        store->setInt("Unsaved", 1);
        signalReady(ready);
        for (;;) ::pause();
    });
    ASSERT_GT(pid, 0) << "the child died before it was ready";
    killChild(pid);

    Log log;
    log.setEcho(false);
    auto store = KeyValueStore::open(file, log);
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_EQ(store->getInt("Gem"), 70);
    EXPECT_EQ(store->getString("FirstLoadDateTime"), "2026-12-23 02:15:00");
    EXPECT_EQ(store->getInt("Stage"), 4);
    EXPECT_FALSE(store->hasKey("Unsaved"));
    EXPECT_EQ(store->entries().size(), 3u);
}

TEST(StoreDurability, AKillDuringSavesNeverLeavesAHalfWrittenSave) {
    // Every save writes the same counter under three keys; whatever moment the kill hits, a reopened
    // store must show one whole save: three equal values, at least the first save's.
    std::mt19937 random(20261223);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempDir dir;
        const auto file = dir.path / "save.db";
        const pid_t pid = startChild([&](int ready) {
            Log log;
            log.setEcho(false);
            auto store = KeyValueStore::open(file, log);
            for (int i = 1;; ++i) {
                store->setInt("A", i);
                store->setString("B", std::string(static_cast<std::size_t>(i % 300), 'x') + std::to_string(i));
                store->setInt("C", i);
                store->save();
                if (i == 1) {
                    if (!store->waitForSaves(std::chrono::seconds(5))) ::_exit(5);
                    signalReady(ready);
                }
            }
        });
        ASSERT_GT(pid, 0) << "the child died before it was ready";
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        killChild(pid);

        Log log;
        log.setEcho(false);
        auto store = KeyValueStore::open(file, log);
        EXPECT_TRUE(store->movedAsidePath().empty());
        const int a = store->getInt("A");
        EXPECT_GE(a, 1);
        EXPECT_EQ(store->getString("B"), std::string(static_cast<std::size_t>(a % 300), 'x') + std::to_string(a));
        EXPECT_EQ(store->getInt("C"), a);
    }
}

} // namespace
} // namespace rr
