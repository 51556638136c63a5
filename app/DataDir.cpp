/*
 * Works out which folder a run writes to and makes it usable. For lasting data the order is to
 * resolve the path, create it, then lock it, since the lock file is opened inside that folder. A
 * run that keeps nothing gets a throwaway folder named after the process instead. Failures come
 * back as false with a message, or as a note where the run can go on.
 */
#include "app/DataDir.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <system_error>

namespace rr {

std::filesystem::path resolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    // An empty variable counts as unset and the search goes on: with only HOME=/home/a set the
    // result is /home/a/.local/share/rampart.
    if (auto d = env("RAMPART_DATA_DIR"); !d.empty()) return d;
    if (auto x = env("XDG_DATA_HOME"); !x.empty()) return std::filesystem::path(x) / "rampart";
    if (auto h = env("HOME"); !h.empty()) return std::filesystem::path(h) / ".local" / "share" / "rampart";
    return std::filesystem::path(".rampart");
}

bool ensureDataDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot use data directory \"" + dir.string() + "\": " + (ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

std::filesystem::path makeScratchDir() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                 : std::filesystem::temp_directory_path(ec);
    // The process id keeps running processes apart and the counter keeps the folders of one
    // process apart: process 4321 gets rampart-run-4321-0, then rampart-run-4321-1.
    std::filesystem::path dir =
        base / ("rampart-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    // Process ids are reused, so a folder left by an earlier process may already have this name.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataDirLock::take(const std::filesystem::path& dir, std::string& error, std::string& note) {
    const std::filesystem::path file = dir / "game.lock";
    bool canWrite = true;
    // The lock belongs to the open file, so O_CLOEXEC keeps a program started from here from
    // inheriting it and holding it longer.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        canWrite = false;
        // flock needs no write access, so a file that is only readable can still be locked;
        // canWrite then skips writing the id.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        note = "cannot make the lock file " + file.string() + " (" + std::strerror(errno) +
               "); playing without checking for another game on this folder";
        return true;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may change errno.
        const int why = errno;
        // The read leaves the last byte zero, so strtol finds an end.
        char buf[32] = {};
        const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
        long owner = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
        ::close(fd_);
        fd_ = -1;
        if (why != EWOULDBLOCK) {
            note = "cannot lock " + file.string() + " (" + std::strerror(why) + "); playing without the lock";
            return true;
        }
        error = "the data folder \"" + dir.string() + "\" is in use by another game" +
                (owner > 0 ? " (process " + std::to_string(owner) + ")" : std::string()) +
                "; close it first or use another --data-dir";
        return false;
    }
    if (canWrite) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, so a shorter id leaves no digits of a longer one behind. A failure is
        // only noted, as the lock itself is held.
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            note = "cannot write the process id into " + file.string() + " (" + std::strerror(errno) + ")";
    }
    return true;
}

} // namespace rr
