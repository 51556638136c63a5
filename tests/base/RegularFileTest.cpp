// Reading outside files: only regular files, up to the limit, never waiting on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/RegularFile.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, AFileUpToTheLimitIsReadAndOneByteMoreIsRefused) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("rampart-regular-" + std::to_string(::getpid()));
    std::ofstream(file) << std::string(1024, 'a');
    std::string text, error;
    EXPECT_TRUE(readRegularFile(file, 1024, text, error)) << error;
    EXPECT_EQ(text, std::string(1024, 'a'));
    EXPECT_FALSE(readRegularFile(file, 1023, text, error));
    EXPECT_EQ(error, file.string() + ": is larger than the limit of 1023 bytes");
    // Truncating leaves an empty file. Reading it must succeed and leave text empty, without bytes
    // from the earlier read.
    std::ofstream(file, std::ios::trunc).flush();
    EXPECT_TRUE(readRegularFile(file, 1024, text, error));
    EXPECT_EQ(text, "");
    fs::remove(file);
}

TEST(RegularFile, AppendingRefusesAFifoWithoutWaitingForAReader) {
    const fs::path fifo = fs::temp_directory_path() / ("rampart-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string error;
    // Opening a FIFO for writing normally blocks until something opens it for reading, and nothing
    // here does, so a plain open would hang the test. The call must return null at once and give
    // the reason in error.
    EXPECT_EQ(openRegularFileToAppend(fifo, error), nullptr);
    EXPECT_EQ(error, fifo.string() + ": is a FIFO, not a regular file");
    fs::remove(fifo);
}

} // namespace
} // namespace rr
