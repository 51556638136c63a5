/*
 * Appends one short JSON line to a trace file for each phase of a save that the store's observer
 * passes on.
 */
#include "app/SaveTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rr {

SaveTrace::~SaveTrace() {
    if (fd_ >= 0) ::close(fd_);
}

bool SaveTrace::open(const std::filesystem::path& file, std::string& why) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        why = "cannot open \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Does nothing until open has succeeded, as fd_ is negative until then.
void SaveTrace::record(KeyValueStore::SavePhase phase, const KeyValueStore& store) {
    if (fd_ < 0) return;
    switch (phase) {
    case KeyValueStore::SavePhase::Writing:
        line_ = "{\"save\":\"writing\",\"values\":" + store.dumpJson() + "}\n";
        break;
    case KeyValueStore::SavePhase::Written:
        line_ = "{\"save\":\"written\"}\n";
        break;
    case KeyValueStore::SavePhase::Failed:
        line_ = "{\"save\":\"failed\"}\n";
        break;
    }
    std::size_t done = 0;
    // write may take only part of the line, or be interrupted by a signal before it takes any, so
    // the loop continues from done. Any other failure drops the rest of the line without a report.
    while (done < line_.size()) {
        const ssize_t n = ::write(fd_, line_.data() + done, line_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace rr
