// `cmake --install` into a temporary prefix, then the installed game run headless from there: it
// must find the content installed beside it, not the source tree it was built from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/ScopedEnv.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

using Result = test::ProgramResult;
using test::shellQuoted;

Result shell(const std::string& command) { return test::runCommand(command, test::ErrorOutput::Merged); }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct InstallTest : ::testing::Test {
    fs::path prefix = fs::temp_directory_path() / ("rampart-install-" + std::to_string(::getpid()));
    test::ScopedEnv noContentDir{"RAMPART_CONTENT_DIR", nullptr};
    void SetUp() override { fs::remove_all(prefix); }
    void TearDown() override { fs::remove_all(prefix); }

    Result install() { return shell(std::string(CMAKE_COMMAND) + " --install " + shellQuoted(RAMPART_BUILD_DIR) + " --prefix " + shellQuoted(prefix)); }
    Result play(const std::string& args) {
        return shell(shellQuoted(prefix / "bin" / "rampart") + " --headless --data-dir " + shellQuoted(prefix / "data") + " " + args);
    }
};

TEST_F(InstallTest, TheInstalledGameHasItsFilesAndRunsFromThePrefix) {
    const Result installed = install();
    ASSERT_EQ(installed.code, 0) << installed.out;

    const fs::path share = prefix / "share";
    EXPECT_TRUE(fs::is_regular_file(share / "rampart" / "content" / "obstacle_patterns.json"));
    const std::string desktop = readAll(share / "applications" / "rampart.desktop");
    for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nName=Rampart Run\n", "\nExec=rampart\n",
                             "\nIcon=rampart\n", "\nCategories=Game;ArcadeGame;\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    // A 256 x 256 PNG: the signature, then the IHDR chunk with width and height (big-endian).
    const std::string icon = readAll(share / "icons" / "hicolor" / "256x256" / "apps" / "rampart.png");
    ASSERT_GT(icon.size(), 24u);
    EXPECT_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(icon.substr(12, 4), "IHDR");
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8));

    // The game scene starts (its controller reaches Ready) with the installed content.
    Result r = play("--scene 1 --frames 30");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"state\":\"Ready\""), std::string::npos) << r.out;

    // Proof that the content came from the prefix: spoil the installed file and the game names it.
    std::ofstream(share / "rampart" / "content" / "obstacle_patterns.json") << "{\"groups\": []}";
    r = play("--scene 1 --frames 30");
    EXPECT_EQ(r.code, 1) << "a refused content file stops the game before its first frame";
    const std::string log = readAll(prefix / "data" / "log.txt");
    EXPECT_NE(log.find((share / "rampart" / "content" / "obstacle_patterns.json").string() + ": expected 14 groups"),
              std::string::npos)
        << log;
}

// `make install` is the README's `cmake --install` of the release build, into PREFIX.
TEST(MakeInstall, InstallsTheReleaseBuildIntoThePrefix) {
    const Result r = shell("make -n -C " + shellQuoted(RAMPART_SOURCE_DIR) + " install PREFIX=/opt/rampart-test");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("cmake --build build/release"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cmake --install build/release --prefix \"/opt/rampart-test\""), std::string::npos) << r.out;
}

} // namespace
} // namespace rr
