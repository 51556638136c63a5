// One game per data folder: a second start is refused without touching the files, and the lock
// of a killed game does not outlive it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/RunProgram.h"
#include "tests/support/SpawnGame.h"
#include "tests/support/TestFolder.h"

namespace {

using Result = rr::test::ProgramResult;

/// The game's exit code and its standard and error output together.
Result run(const std::string& args) { return rr::test::runProgram(RAMPART_BINARY, args, rr::test::ErrorOutput::Merged); }

struct DataFolderLockTest : ::testing::Test {
    rr::test::TestFolder folder{"rampart-lock"};
    const std::filesystem::path& dir = folder.path();
};

TEST_F(DataFolderLockTest, ASecondGameOnTheFolderIsRefusedAndTouchesNothing) {
    // The test holds the folder as a running game would.
    const int fd = ::open((dir / "game.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string pid = std::to_string(::getpid());
    ASSERT_EQ(::write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
    const Result r = run("--headless --frames 1 --data-dir '" + dir.string() + "'");
    ::close(fd);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("is in use by another game (process " + pid + ")"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST_F(DataFolderLockTest, AKilledGameDoesNotBlockTheNextStart) {
    const pid_t game = rr::test::spawnGame(RAMPART_BINARY, {"--headless", "--autoplay", "--data-dir", dir.string()});
    ASSERT_GT(game, 0);
    // Wait until it owns the folder (its pid is in the lock file), then kill it.
    const std::string pid = std::to_string(game);
    std::string held;
    for (int i = 0; i < 500 && held.rfind(pid, 0) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "game.lock");
        std::getline(in, held);
    }
    EXPECT_EQ(held, pid);
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    const Result r = run("--headless --frames 1 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.code, 0) << r.out;
}

} // namespace
