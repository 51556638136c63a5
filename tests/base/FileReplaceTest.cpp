// A file written whole or not at all: every failure is reported and leaves the old file as it was.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/FileReplace.h"
#include "tests/support/TestFolder.h"

namespace rr {
namespace {

using test::readWholeFile;

struct FileReplaceTest : ::testing::Test {
    test::TestFolder folder{"rampart-replace"};
    const std::filesystem::path& dir = folder.path();
    /// Only the named files are in the folder: no temporary file is left behind.
    void expectOnly(std::initializer_list<const char*> names) {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            ++n;
            EXPECT_NE(std::find_if(names.begin(), names.end(), [&](const char* x) { return e.path().filename() == x; }),
                      names.end())
                << e.path();
        }
        EXPECT_EQ(n, names.size());
    }
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOne) {
    std::string error;
    ASSERT_TRUE(replaceFile(dir / "a.png", "first", error)) << error;
    EXPECT_EQ(readWholeFile(dir / "a.png"), "first");
    ASSERT_TRUE(replaceFile(dir / "a.png", "second, longer", error)) << error;
    EXPECT_EQ(readWholeFile(dir / "a.png"), "second, longer");
    expectOnly({"a.png"});
}

TEST_F(FileReplaceTest, FailuresSayWhyAndLeaveNothingBehind) {
    std::ofstream(dir / "plain") << "x";
    struct Case {
        std::filesystem::path path;
        const char* why;
    } cases[] = {
        {"/dev/full", "No space left on device"},
        {dir / "missing" / "a.png", "No such file or directory"},
        {dir / "plain" / "a.png", "Not a directory"},
        {dir, "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(replaceFile(c.path, std::string(100000, 'p'), error)) << c.path;
        EXPECT_NE(error.find("cannot write " + c.path.string() + ": " + c.why), std::string::npos) << error;
    }
    expectOnly({"plain"});
    EXPECT_EQ(readWholeFile(dir / "plain"), "x");
}

TEST_F(FileReplaceTest, AWriteCutShortKeepsTheOldFile) {
    // The disk fills up part way: here a file-size limit in a child process cuts the write short.
    std::ofstream(dir / "a.png") << "old picture";
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = replaceFile(dir / "a.png", std::string(100000, 'n'), error);
        _exit(!ok && error.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut-short write must be reported";
    EXPECT_EQ(readWholeFile(dir / "a.png"), "old picture");
    expectOnly({"a.png"});
}

} // namespace
} // namespace rr
