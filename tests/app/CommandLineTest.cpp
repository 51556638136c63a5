// Drives the real rampart binary: flags, exit codes, the summary line and the store dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace {

using Result = rr::test::ProgramResult;

/// Runs the game with these arguments (or, binary false, this whole command line).
Result run(const std::string& args, bool binary = true) {
    return binary ? rr::test::runProgram(RAMPART_BINARY, args) : rr::test::runCommand(args);
}

struct CommandLineTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rampart-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dataDir() const { return "--data-dir '" + dir.string() + "'"; }
};

TEST_F(CommandLineTest, HeadlessRunEndsWithTheSummaryLine) {
    Result r = run("--headless --frames 120 " + dataDir());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("{\"frames\":120,\"stage\":0,\"gem\":0,", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"state\":"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "log.txt"));
}

// A window on SDL's offscreen video driver, opened at the size asked for, reports its pacing.
// When SDL unloads the GL driver at exit, the leak checker of a sanitizer build takes the driver's
// own small allocations for leaks of an unknown module; the game's leaks are checked headless.
TEST_F(CommandLineTest, AWindowOfTheSizeAskedForReportsItsPacingAtExit) {
    Result r = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                       std::string(RAMPART_BINARY) +
                   " --frames 40 --size 270x480 --pacing-report " + dataDir(), false);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("pacing: 39 frames, target 60 Hz; frame interval median "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames missed their slot"), std::string::npos) << r.out;
    std::ifstream log(dir / "log.txt");
    const std::string logText{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_NE(logText.find("window 270x480"), std::string::npos) << logText;
}

TEST_F(CommandLineTest, SetKeysAreStoredAndDumpedAsJson) {
    Result r = run(dataDir() + " --set Gem=70 --set Name=abc --dump-store");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"Gem\":70,\"Name\":\"abc\"}\n");
    // Kept across runs; a later run adds to what is there; "-3" is an integer, "1.5" is not.
    r = run(dataDir() + " --set Stage=-3 --set Ratio=1.5 --dump-store");
    EXPECT_EQ(r.out, "{\"Gem\":70,\"Name\":\"abc\",\"Ratio\":\"1.5\",\"Stage\":-3}\n");
    r = run("--headless --frames 1 " + dataDir());
    EXPECT_NE(r.out.find("\"stage\":-3,\"gem\":70"), std::string::npos) << r.out;
}

TEST_F(CommandLineTest, BadFlagsAndValuesExitWithTwo) {
    for (const char* bad : {"--bogus", "--frames", "--frames -1", "--frames ten", "--scene 3", "--seed x",
                            "--set =5", "--set noequals", "--set Gem=99999999999",
                            "--set Gem=-2147483649", "--now 2026-02-30", "--now '9999-12-31 23:59:50'", "--now '9999-01-01 00:00:00'",
                            "--size 10x", "--stages 3",
                            // a key the game counts in takes a number
                            "--set Stage=abc", "--set Gem=", "--set UNLOCK_C3=yes", "--set D-1=x",
                            // a path left out: the next option is not taken for it
                            "--data-dir --headless", "--screenshot --frames", "--input --autoplay",
                            "--trace-saves --headless", "--trace --autoplay"}) {
        EXPECT_EQ(run(std::string(bad) + " " + dataDir()).code, 2) << bad;
    }
}

TEST_F(CommandLineTest, SavedNumbersAtTheirLimitsStillPlayAndSaveInRange) {
    // Each start plays one stage to its clear; the saved values must come out in range.
    struct Case {
        const char* set;
        const char* summary;
        const char* logLine;
    } cases[] = {
        {"Gem=2147483647", "\"stage\":2,\"gem\":2147483647,", ""},
        {"Stage=-1 --set Gem=-40", "\"stage\":2,\"gem\":", "saved key \"Stage\" holds -1, outside 0 to 2147483647; it is read as absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        std::filesystem::remove_all(dir);
        Result r = run("--headless --autoplay --stages 1 --seed 1 --set " + std::string(c.set) + " " + dataDir());
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"stagesCleared\":1,"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\"gem\":-"), std::string::npos) << r.out;
        std::ifstream logFile(dir / "log.txt");
        const std::string logText{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
        EXPECT_NE(logText.find(c.logLine), std::string::npos) << logText;
    }
}

TEST_F(CommandLineTest, HeadlessScreenshotWritesAPictureOfTheScene) {
    std::filesystem::create_directories(dir);
    auto png = dir / "shot.png";
    Result r = run("--headless --scene demo --frames 30 --size 270x480 --screenshot '" + png.string() + "' " +
                   dataDir());
    EXPECT_EQ(r.code, 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    // A flat picture compresses to almost nothing; a scene with sky, ramp and text does not.
    EXPECT_GT(std::filesystem::file_size(png), 4000u);
    EXPECT_EQ(run("--headless --frames 1 --screenshot /proc/nope/shot.png " + dataDir()).code, 1);
    EXPECT_EQ(run("--headless --frames 1 --size 32x32 --screenshot /dev/full " + dataDir()).code, 1);
}

TEST_F(CommandLineTest, AScreenshotDoesNotChangeHowLongAnAutoplayRunLasts) {
    std::filesystem::create_directories(dir);
    const auto png = dir / "last.png";
    Result r = run("--headless --autoplay --stages 1 --seed 1 --size 54x96 --screenshot '" + png.string() + "' " + dataDir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"stagesCleared\":1,"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("{\"frames\":600,"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(CommandLineTest, AutoplayClearsFourStagesAndStoresExactlyTheirRewards) {
    Result r = run("--headless --autoplay --stages 4 --seed 1 " + dataDir());
    EXPECT_EQ(r.code, 0) << r.out;
    for (int stage = 1; stage <= 4; ++stage)
        EXPECT_NE(r.out.find("stage " + std::to_string(stage) + " cleared in"), std::string::npos) << r.out;
    // Each claim says what the run's gems were; the balance is their sum.
    int claimed = 0, claims = 0;
    for (std::size_t at = r.out.find(" claimed "); at != std::string::npos; at = r.out.find(" claimed ", at + 1)) {
        claimed += std::stoi(r.out.substr(at + 9));
        ++claims;
    }
    EXPECT_EQ(claims, 4) << r.out;
    Result dump = run("--dump-store " + dataDir());
    EXPECT_NE(dump.out.find("\"Stage\":5"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"Gem\":" + std::to_string(claimed) + ","), std::string::npos) << dump.out << r.out;
}

TEST_F(CommandLineTest, DumpLevelPrintsTheEightFloorsOfTheSavedStage) {
    Result r = run(dataDir() + " --set Stage=7 --dump-level");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("{\"stage\":7,\"bonus\":false,\"floors\":[{\"number\":1,\"patternDifficulty\":1,", 0), 0u)
        << r.out;
    std::size_t floors = 0;
    for (auto at = r.out.find("\"number\":"); at != std::string::npos; at = r.out.find("\"number\":", at + 1)) ++floors;
    EXPECT_EQ(floors, 8u);
    EXPECT_NE(r.out.find("\"obstacles\":[{\"posX\":"), std::string::npos);
}

TEST_F(CommandLineTest, VersionAndHelp) {
    Result v = run("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out.rfind("rampart ", 0), 0u);
    Result h = run("--help");
    EXPECT_EQ(h.code, 0);
    for (const char* flag : {"--headless", "--frames", "--seed", "--now", "--data-dir", "--scene", "--set",
                             "--dump-store", "--version", "-h"})
        EXPECT_NE(h.out.find(flag), std::string::npos) << flag;
    EXPECT_EQ(run("-h").out, h.out);
}

} // namespace

namespace {

/// The flags the help text lists, in its order: every word at the start of an indented line.
std::vector<std::string> helpFlags(const std::string& help) {
    std::vector<std::string> flags;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find_first_not_of(' ');
        if (at == 2 && line.compare(2, 2, "--") == 0) flags.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return flags;
}

/// What the game writes to stderr for these arguments.
std::string messagesOf(const std::string& args) {
    return rr::test::runProgram(RAMPART_BINARY, args, rr::test::ErrorOutput::Only).out;
}

TEST_F(CommandLineTest, HelpListsExactlyTheFlagsTheGameTakes) {
    const std::vector<std::string> expected = {
        "--headless", "--frames", "--autoplay", "--stages", "--input", "--seed", "--now", "--offline", "--scene",
        "--data-dir", "--screenshot", "--size", "--pacing-report", "--set", "--dump-store", "--dump-level", "--debug", "--trace-saves",
        "--trace", "--version", "--help"};
    const std::vector<std::string> listed = helpFlags(run("--help").out);
    EXPECT_EQ(listed, expected);
    // Each listed flag is one the parser knows (given a value, it is never an unknown option).
    for (const std::string& flag : listed) {
        const std::string messages = messagesOf(flag + " 1 --version");
        EXPECT_EQ(messages.find("unknown option \"" + flag + "\""), std::string::npos) << messages;
    }
    EXPECT_NE(messagesOf("--no-such-flag").find("unknown option \"--no-such-flag\""), std::string::npos);
    // Bytes that would steer the terminal are shown escaped.
    const std::string raw = messagesOf("\"$(printf -- '--bo\\033[2J\\377gus')\"");
    EXPECT_NE(raw.find("unknown option \"--bo\\x1b[2J\\xffgus\""), std::string::npos) << raw;
    EXPECT_EQ(raw.find('\x1b'), std::string::npos);
}

} // namespace
