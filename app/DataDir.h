#pragma once
#include <filesystem>
#include <string>

namespace rr {

/// --data-dir, else $RAMPART_DATA_DIR, else $XDG_DATA_HOME/rampart, else ~/.local/share/rampart.
std::filesystem::path resolveDataDir(const std::string& flag);
/// Creates the directory; on failure returns false and says why.
bool ensureDataDir(const std::filesystem::path& dir, std::string& error);
/// A fresh, empty folder of this process's own, in memory where there is such a place (a run
/// writes its save and analytics often); the caller removes it.
std::filesystem::path makeScratchDir();

/// A scratch folder (makeScratchDir) that is removed with everything in it when this goes.
class ScratchDir {
public:
    ScratchDir() : path_(makeScratchDir()) {}
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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
