// The built-in player on the real program: from a fresh data directory it clears the first stage,
// whatever the seed, on its first try, and says so in the summary line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class AutoplayRun : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayRun, ClearsTheFirstStage) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("rampart-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::remove_all(dir);
    const std::string cmd = std::string("'") + RAMPART_BINARY + "' --headless --autoplay --stages 1 --seed " +
                            std::to_string(GetParam()) + " --data-dir '" + dir.string() + "' 2>/dev/null";
    std::string out;
    int status = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        status = ::pclose(p);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0) << out;
    const auto summary = out.rfind("{\"frames\":");
    ASSERT_NE(summary, std::string::npos) << out;
    const std::string line = out.substr(summary);
    EXPECT_NE(line.find("\"stagesCleared\":1,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"runsFailed\":0,"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayRun, ::testing::Range(1, 6));

} // namespace
