#pragma once
#include <filesystem>
#include <string>

namespace rr {

/// --data-dir, else $RAMPART_DATA_DIR, else $XDG_DATA_HOME/rampart, else ~/.local/share/rampart.
std::filesystem::path resolveDataDir(const std::string& flag);
/// Creates the directory; on failure returns false and says why.
bool ensureDataDir(const std::filesystem::path& dir, std::string& error);

} // namespace rr

namespace rr {

/// Only one game owns a data folder at a time: an advisory lock on its "game.lock" file that
/// holds the owner's process id. The kernel drops the lock when the process ends, however it
/// ends, so a killed game never blocks the next start.
class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// False with a message when another process owns the folder. A folder where no lock file can
    /// be made (read-only) is used without one; `note` then says why, for the log.
    bool take(const std::filesystem::path& dir, std::string& error, std::string& note);

private:
    int fd_ = -1;
};

} // namespace rr
