// Reading outside files: only regular files, up to the limit; messages safe to print.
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
    const fs::path file = fs::temp_directory_path() / ("rampart-regular-" + std::to_string(::getpid()));
    std::ofstream(file) << std::string(1024, 'a');
    std::string text, error;
    EXPECT_TRUE(readRegularFile(file, 1024, text, error)) << error;
    EXPECT_EQ(text, std::string(1024, 'a'));
    EXPECT_FALSE(readRegularFile(file, 1023, text, error));
    EXPECT_EQ(error, file.string() + ": is larger than the limit of 1023 bytes");
    std::ofstream(file, std::ios::trunc).flush();
    EXPECT_TRUE(readRegularFile(file, 1024, text, error));
    EXPECT_EQ(text, "");
    fs::remove(file);
}

TEST(RegularFile, AppendingRefusesAFifoWithoutWaitingForAReader) {
    const fs::path fifo = fs::temp_directory_path() / ("rampart-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string error;
    EXPECT_EQ(openRegularFileToAppend(fifo, error), nullptr);
    EXPECT_EQ(error, fifo.string() + ": is a FIFO, not a regular file");
    fs::remove(fifo);
}

TEST(RegularFile, PrintableTextEscapesControlsAndBrokenUtf8AndKeepsTheRest) {
    EXPECT_EQ(printableText("plain text 1.5"), "plain text 1.5");
    EXPECT_EQ(printableText("caf\xc3\xa9 \xe2\x9c\x93"), "caf\xc3\xa9 \xe2\x9c\x93");
    EXPECT_EQ(printableText("\x1b[2J\ttab\n"), "\\x1b[2J\\x09tab\\x0a");
    EXPECT_EQ(printableText("\xff\xc3"), "\\xff\\xc3");
    EXPECT_EQ(printableText("\xc2\x9b"), "\\xc2\\x9b") << "a C1 control in UTF-8 is escaped too";
    EXPECT_EQ(printableText(std::string("a\0b", 3)), "a\\x00b");
}

} // namespace
} // namespace rr
