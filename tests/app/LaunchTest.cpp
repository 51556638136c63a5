// The real rampart binary at its edges: which save a launch touches, which seed it plays, how it
// ends on a hang-up, where its save trace and its window's screenshot go.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "tests/support/RunProgram.h"
#include "tests/support/SpawnGame.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using rr::test::ErrorOutput;
using rr::test::ProgramResult;
using rr::test::readWholeFile;
using rr::test::shellQuoted;

struct Launch : ::testing::Test {
    rr::test::TestFolder folder{"rampart-launch"};
    const fs::path& dir = folder.path();
    /// The player's own data folder, as a launch without --data-dir finds it.
    fs::path home = dir / "home";

    /// Runs the game with the player's folder at `home` (the shell words in `args`).
    ProgramResult game(const std::string& args, ErrorOutput err = ErrorOutput::Dropped) {
        return rr::test::runCommand("RAMPART_DATA_DIR=" + shellQuoted(home) + " " + shellQuoted(RAMPART_BINARY) + " " +
                                        args,
                                    err);
    }
};

TEST_F(Launch, TheBuiltInPlayerAndTheLevelDumpLeaveThePlayersSaveAlone) {
    ASSERT_EQ(game("--set Stage=6 --set Gem=40 --dump-store").out, "{\"Gem\":40,\"Stage\":6}\n");
    const std::string saveBefore = readWholeFile(home / "save.db");

    const ProgramResult played = game("--headless --autoplay --stages 1 --seed 1");
    EXPECT_EQ(played.code, 0);
    EXPECT_NE(played.out.find("\"stage\":2,"), std::string::npos) << played.out;  // from a fresh save
    const ProgramResult dumped = game("--dump-level");
    EXPECT_EQ(dumped.out.rfind("{\"stage\":1,", 0), 0u) << dumped.out;  // a fresh save's first stage
    EXPECT_EQ(game("--dump-level --set Stage=9").out.rfind("{\"stage\":9,", 0), 0u);

    EXPECT_EQ(readWholeFile(home / "save.db"), saveBefore);
    EXPECT_EQ(game("--dump-store").out, "{\"Gem\":40,\"Stage\":6}\n");
    // Asked for by name, the player's folder is the one they get.
    EXPECT_EQ(game("--dump-level --data-dir " + shellQuoted(home)).out.rfind("{\"stage\":6,", 0), 0u);
}

TEST_F(Launch, MakePlayWithoutADisplayLeavesThePlayersSaveAlone) {
    ASSERT_EQ(game("--set Stage=6 --dump-store").out, "{\"Stage\":6}\n");
    const ProgramResult played = rr::test::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY RAMPART_DATA_DIR=" + shellQuoted(home) + " " +
        shellQuoted(fs::path(RAMPART_SOURCE_DIR) / "scripts" / "play") + " " + shellQuoted(RAMPART_BINARY) +
        " --stages 1 --seed 1");
    EXPECT_EQ(played.code, 0);
    EXPECT_NE(played.out.find("stage 1 cleared"), std::string::npos) << played.out;
    EXPECT_EQ(game("--dump-store").out, "{\"Stage\":6}\n");
}

TEST_F(Launch, WithoutASeedEachLaunchDrawsItsOwnAndTheLogSaysHowToPlayItAgain) {
    const std::regex said("seed ([0-9]+) from the clock");
    std::set<std::string> levels;
    for (int launch = 0; launch < 2; ++launch) {
        const ProgramResult r = game("--dump-level --set Stage=7", ErrorOutput::Merged);
        ASSERT_EQ(r.code, 0) << r.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, said)) << r.out;
        const std::size_t at = r.out.find("{\"stage\"");
        ASSERT_NE(at, std::string::npos) << r.out;
        const std::string level = r.out.substr(at, r.out.find('\n', at) + 1 - at);
        levels.insert(level);
        // That seed, given, draws that launch's level again.
        EXPECT_EQ(game("--dump-level --set Stage=7 --seed " + m[1].str()).out, level);
    }
    EXPECT_GT(levels.size(), 1u);
    // A given seed draws the same every time.
    EXPECT_EQ(game("--dump-level --set Stage=7 --seed 5").out, game("--dump-level --set Stage=7 --seed 5").out);
}

TEST_F(Launch, AHangUpEndsTheRunWithItsExitSave) {
    const fs::path out = dir / "out.txt";
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(outFd, 0);
    const pid_t pid = rr::test::spawnGame(RAMPART_BINARY, {"--headless", "--autoplay", "--seed", "1", "--data-dir",
                                                           (dir / "data").string()},
                                          outFd);
    ::close(outFd);
    ASSERT_GT(pid, 0);
    // Once a run has ended the game is well into its frames.
    for (int i = 0; i < 6000 && readWholeFile(out).find("stage 1 ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGHUP);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string printed = readWholeFile(out);
    EXPECT_NE(printed.find("stage 1 "), std::string::npos) << printed;
    EXPECT_NE(printed.find("{\"frames\":"), std::string::npos) << printed;
}

TEST_F(Launch, SavesAreTracedIntoRegularFilesOnly) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const fs::path& notAFile : {fifo, fs::path("/dev/full")}) {
        // A pipe nobody reads must not hold the game up: `timeout` ends a hung one with 124.
        const ProgramResult r = rr::test::runCommand("timeout 60 " + shellQuoted(RAMPART_BINARY) +
                                                         " --headless --frames 2 --data-dir " + shellQuoted(dir / "data") +
                                                         " --trace-saves " + shellQuoted(notAFile),
                                                     ErrorOutput::Only);
        EXPECT_EQ(r.code, 2) << notAFile;
        EXPECT_NE(r.out.find("is not a regular file"), std::string::npos) << r.out;
    }
    // A regular file that takes no more lines (the size limit reached): the run says so and fails.
    const fs::path trace = dir / "trace.jsonl";
    std::ofstream(trace) << std::string(512 * 2048, '#');
    const ProgramResult full = rr::test::runCommand("trap '' XFSZ; ulimit -f 2048; " + shellQuoted(RAMPART_BINARY) +
                                                        " --headless --frames 2 --set Gem=3 --data-dir " +
                                                        shellQuoted(dir / "data") + " --trace-saves " + shellQuoted(trace),
                                                    ErrorOutput::Only);
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.out.find("rampart: --trace-saves cannot write \"" + trace.string() + "\": File too large"),
              std::string::npos)
        << full.out;
    // With room, every save is traced and the run succeeds.
    fs::remove(trace);
    const ProgramResult fine = rr::test::runProgram(RAMPART_BINARY, "--headless --frames 2 --set Gem=4 --data-dir " +
                                                                        shellQuoted(dir / "data") + " --trace-saves " +
                                                                        shellQuoted(trace));
    EXPECT_EQ(fine.code, 0);
    const std::string traced = readWholeFile(trace);
    EXPECT_NE(traced.find("\"values\":{\"Gem\":4"), std::string::npos) << traced;
    EXPECT_NE(traced.find("{\"save\":\"written\"}\n"), std::string::npos) << traced;
}

// A window on SDL's offscreen video driver (leak checks off, as for the other window runs).
TEST_F(Launch, AWindowWritesItsLastPictureAsTheScreenshot) {
    const fs::path png = dir / "window.png";
    const ProgramResult r = rr::test::runCommand(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + shellQuoted(RAMPART_BINARY) +
            " --frames 20 --size 270x480 --scene demo --data-dir " + shellQuoted(dir / "data") + " --screenshot " +
            shellQuoted(png),
        ErrorOutput::Merged);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string bytes = readWholeFile(png);
    ASSERT_GT(bytes.size(), 24u) << r.out;
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The header's width and height: the window's 270 x 480 pixels.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 270);
    EXPECT_EQ(be32(20), 480);
    EXPECT_GT(bytes.size(), 4000u);  // a picture, not a flat colour
    // A file that cannot be written fails the run, as a headless screenshot does.
    EXPECT_EQ(rr::test::runCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                   shellQuoted(RAMPART_BINARY) + " --frames 3 --size 54x96 --data-dir " +
                                   shellQuoted(dir / "data") + " --screenshot /proc/nope/shot.png")
                  .code,
              1);
}

} // namespace
