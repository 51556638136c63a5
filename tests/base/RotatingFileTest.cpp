// log.txt and analytics.jsonl stay near their size: older lines move to NAME.1, older than that go.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RotatingFile.h"
#include "tests/support/TestFolder.h"

namespace rr {
namespace {

// Reads the file into lines without their newlines. A file that can't be opened gives an empty
// list, just like an empty one, so a caller checks for lines before using front() or back().
std::vector<std::string> linesOf(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

struct RotatingFileTest : ::testing::Test {
    test::TestFolder folder{"rampart-rotate"};
    // Refers into folder, so folder has to stay declared above it; file is built from dir in turn
    // and comes last.
    const std::filesystem::path& dir = folder.path();
    std::filesystem::path file = dir / "log.txt";
};

TEST_F(RotatingFileTest, AFileAlreadyPastTheSizeMovesAsideAtOpen) {
    // The temporary stream closes at the end of this statement, so the 301 bytes are in the file
    // before open compares its size with the limit of 100.
    std::ofstream(file) << std::string(300, 'o') << "\n";
    {
        RotatingFile f;
        ASSERT_TRUE(f.open(file, 100));
        f.writeLine("new start");
    }
    EXPECT_EQ(linesOf(file), std::vector<std::string>{"new start"});
    EXPECT_EQ(linesOf(file.string() + ".1"), std::vector<std::string>{std::string(300, 'o')});
}

TEST_F(RotatingFileTest, ALongSessionKeepsTwoFilesOfAboutTheSize) {
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file, 200));
    for (int i = 0; i < 100; ++i) log.write("T", "line " + std::to_string(i));
    const auto now = linesOf(file), before = linesOf(file.string() + ".1");
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(now.back(), "T: line 99");
    EXPECT_LE(std::filesystem::file_size(file), 200u);
    // The 20 extra bytes leave room for one line of 11 bytes past the limit.
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 220u);
    // The two files hold the newest lines without a gap.
    const std::string firstNow = now.front().substr(now.front().rfind(' ') + 1);
    const std::string lastBefore = before.back().substr(before.back().rfind(' ') + 1);
    EXPECT_EQ(std::stoi(lastBefore) + 1, std::stoi(firstNow));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(RotatingFileTest, ARotationThatFailsIsNotRetriedAndTheFileStopsAtTwiceTheSize) {
    std::filesystem::create_directory(file.string() + ".1");  // NAME.1 cannot be replaced
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file, 200));
    for (int i = 0; i < 100; ++i) log.write("T", "line " + std::to_string(i));
    // Of the 1090 bytes written the file keeps about 400: a failed rotation lets it grow past 200,
    // and lines are dropped once it reaches twice the limit.
    EXPECT_LE(std::filesystem::file_size(file), 400u + 20u);
    EXPECT_GE(std::filesystem::file_size(file), 400u);
    EXPECT_TRUE(std::filesystem::is_directory(file.string() + ".1"));
}

TEST_F(RotatingFileTest, AHugeMessageIsCutToOneBoundedLine) {
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file));
    log.write("STORE", "saved key holds \"" + std::string(10 << 20, 'x') + "\"");
    log.write("T", "after");
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), Log::kMaxLineBytes + 64);
    EXPECT_NE(lines[0].find("more bytes left out"), std::string::npos);
    EXPECT_EQ(lines[1], "T: after");
}

} // namespace
} // namespace rr
