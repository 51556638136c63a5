// The built-in player on the real program: from a fresh data directory it clears the first stage,
// whatever the seed, on its first try, and says so in the summary line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/RunProgram.h"

namespace {

// The parameter is the seed passed to the program.
class AutoplayRun : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayRun, ClearsTheFirstStage) {
    // Process id and seed together keep test runs that overlap from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("rampart-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    // A directory left by an earlier process with the same id would bring saved progress into a
    // run that must start fresh.
    std::filesystem::remove_all(dir);
    const auto [status, out] = rr::test::runProgram(RAMPART_BINARY, "--headless --autoplay --stages 1 --seed " +
                                                        std::to_string(GetParam()) + " --data-dir " + rr::test::shellQuoted(dir));
    // Removed before the checks, because a failing ASSERT returns from the test at once.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0) << out;
    // Searches from the end, since other output comes before the summary.
    const auto summary = out.rfind("{\"frames\":");
    ASSERT_NE(summary, std::string::npos) << out;
    const std::string line = out.substr(summary);
    // The trailing comma makes the match exact: 1 does not match 10.
    EXPECT_NE(line.find("\"stagesCleared\":1,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"runsFailed\":0,"), std::string::npos) << line;
}

// The upper bound is excluded, so the seeds are 1 to 5.
INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayRun, ::testing::Range(1, 6));

} // namespace

namespace {

std::string runBinary(const std::string& args) { return rr::test::runProgram(RAMPART_BINARY, args).out; }

// Follows the gem balance through two clears and one purchase, taking the rewards from the
// program's own output, so the test does not depend on their size.
TEST(AutoplayShopVisit, AfterAClearItBuysTheCheapestCarItCanAffordAndDrivesIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("rampart-autoplay-shop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string data = "--data-dir '" + dir.string() + "'";
    // 150 gems: car 1 (70) and car 2 (150) are both affordable after the first clear; car 1 is cheaper.
    const std::string out = runBinary("--headless --autoplay --stages 2 --seed 1 --set Gem=150 " + data);
    EXPECT_NE(out.find("shop: bought car 1,"), std::string::npos) << out;
    EXPECT_NE(out.find("shop: driving car 1"), std::string::npos) << out;
    EXPECT_NE(out.find("stage 2 cleared"), std::string::npos) << out << " it plays on after the visit";
    const auto claimed = out.find("stage 1 claimed ");
    ASSERT_NE(claimed, std::string::npos) << out;
    // 16 is the length of "stage 1 claimed "; stoi reads the digits there and stops at the first
    // other character.
    const int reward = std::stoi(out.substr(claimed + 16));
    const auto second = out.find("stage 2 claimed ");
    ASSERT_NE(second, std::string::npos) << out;
    const int reward2 = std::stoi(out.substr(second + 16));

    // A second process reads the same directory, so these checks cover what was saved to disk, not
    // what the first run held in memory.
    const std::string dump = runBinary("--dump-store " + data);
    EXPECT_NE(dump.find("\"UNLOCK_C1\":10"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"CharacterIndex\":1"), std::string::npos) << dump;
    // Starting gems plus both rewards minus the price of car 1. Rewards of 20 and 30, for example,
    // would leave 150 + 20 - 70 + 30 = 130.
    EXPECT_NE(dump.find("\"Gem\":" + std::to_string(150 + reward - 70 + reward2) + ","), std::string::npos) << dump;
    std::filesystem::remove_all(dir);
}

} // namespace
