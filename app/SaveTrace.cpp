/*
 * Appends a line for each phase of a save straight through a file descriptor. A negative fd_ means
 * that no file is open, and record() then does nothing. A failed write does not stop the game: the
 * first reason is kept for the caller to ask for, and later lines are still tried.
 */
#include "app/SaveTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rr {

SaveTrace::~SaveTrace() {
    if (fd_ >= 0) ::close(fd_);
}

bool SaveTrace::open(const std::filesystem::path& file, std::string& why) {
    file_ = file.string();
    struct stat st {};
    auto refuse = [&] {
        why = "\"" + file_ + "\" is not a regular file";
        return false;
    };
    // A missing file makes stat fail and is created by the open below, while a pipe or device
    // found here is refused without being opened.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse();
    // Not blocking: should a pipe take the file's place meanwhile, opening it waits for no reader.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        why = "cannot open \"" + file_ + "\": " + std::strerror(errno);
        return false;
    }
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        // Keeps the destructor from closing the same descriptor again and record() from writing to
        // it.
        fd_ = -1;
        return refuse();
    }
    return true;
}

void SaveTrace::record(KeyValueStore::SavePhase phase, std::string_view values) {
    if (fd_ < 0) return;
    switch (phase) {
    case KeyValueStore::SavePhase::Writing:
        line_.assign("{\"save\":\"writing\",\"values\":").append(values).append("}\n");
        break;
    case KeyValueStore::SavePhase::Written:
        line_ = "{\"save\":\"written\"}\n";
        break;
    case KeyValueStore::SavePhase::Failed:
        line_ = "{\"save\":\"failed\"}\n";
        break;
    }
    // write may take only part of the line, so the rest is sent from done onwards; a call
    // interrupted by a signal is repeated.
    std::size_t done = 0;
    while (done < line_.size()) {
        const ssize_t n = ::write(fd_, line_.data() + done, line_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (writeError_.empty())
                writeError_ = "cannot write \"" + file_ + "\": " + (n < 0 ? std::strerror(errno) : "nothing written");
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace rr
