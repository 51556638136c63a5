#pragma once
// Plain text log: one line per message, tagged by subsystem ("STORE: moved ...").
// Lines go to stderr (unless muted) and to log.txt in the data directory once a file is opened.

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Appends every later line to this file as well. Returns false (and logs why) when it cannot be opened.
    bool openFile(const std::filesystem::path& path);
    /// Whether lines are echoed to stderr (default true).
    void setEcho(bool echo) { echo_ = echo; }

    /// Writes "TAG: message".
    void write(std::string_view tag, std::string_view message);

    /// The most recent lines (at most 256), for tests and the debug panel.
    const std::deque<std::string>& recent() const { return recent_; }
    /// True when some recent line contains the text.
    bool contains(std::string_view text) const;

private:
    std::FILE* file_ = nullptr;
    bool echo_ = true;
    std::deque<std::string> recent_;
};

} // namespace rr
