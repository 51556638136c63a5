#pragma once
// A file that lines are appended to, kept to a size: past it the file becomes NAME.1 (replacing
// the older one) and a new file starts, so the folder holds at most about twice the size.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

class RotatingFile {
public:
    RotatingFile() = default;
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    /// Opens for appending, first moving a file already past the size to NAME.1. False when it
    /// cannot be opened or is not a regular file (a FIFO or device is never waited on), with error().
    bool open(const std::filesystem::path& path, std::uintmax_t maxBytes);
    /// Why the last open failed: "PATH: is a FIFO, not a regular file".
    const std::string& error() const { return error_; }
    bool isOpen() const { return file_ != nullptr; }
    /// Appends the text and a newline, then flushes; starts a new file once the size is passed
    /// (when moving the full one to NAME.1 fails, that is not tried again: the file goes on to twice
    /// the size and stops there).
    void writeLine(std::string_view text);

private:
    bool reopen();

    std::filesystem::path path_;
    std::uintmax_t maxBytes_ = 0;
    std::uintmax_t size_ = 0;
    std::FILE* file_ = nullptr;
    bool rotationFailed_ = false;
    std::string error_;
};

} // namespace rr
