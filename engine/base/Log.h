#pragma once
// Plain text log: one line per message, tagged by subsystem ("STORE: moved ...").
// Lines go to stderr (unless muted) and to log.txt in the data directory once a file is opened.

#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/RotatingFile.h"

namespace rr {

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Appends every later line to this file as well, kept to about maxBytes (older lines move to
    /// NAME.1). Returns false (and logs why) when it cannot be opened.
    bool openFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxFileBytes);
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
    /// Whether lines are echoed to stderr (default true).
    void setEcho(bool echo) { echo_ = echo; }

    /// Writes "TAG: message", the message cut at kMaxLineBytes. Safe from any thread.
    void write(std::string_view tag, std::string_view message);
    static constexpr std::size_t kMaxLineBytes = 4096;

    /// The most recent lines (at most 256), for tests and the debug panel.
    const std::deque<std::string>& recent() const { return recent_; }
    /// True when some recent line contains the text.
    bool contains(std::string_view text) const;

private:
    static std::string capped(std::string_view message);

    mutable std::mutex mutex_;
    RotatingFile file_;
    bool echo_ = true;
    std::deque<std::string> recent_;
};

} // namespace rr
