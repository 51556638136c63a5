#include "engine/base/FileReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {

namespace {

bool fail(const std::filesystem::path& path, std::string& error, int why) {
    error = "cannot write " + path.string() + ": " + std::strerror(why);
    return false;
}

/// Every byte, retried after interruptions and short writes.
bool writeAll(int fd, std::string_view bytes, int& why) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk instead of
            // looping forever.
            why = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeInPlace(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // Non-blocking, so a pipe nobody reads is an error rather than a hang.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(path, error, errno);
    int why = 0;
    const bool wrote = writeAll(fd, bytes, why);
    // A close error counts only when the writes succeeded, so it cannot hide the earlier cause.
    if (::close(fd) != 0 && wrote) why = errno;
    return wrote && why == 0 ? true : fail(path, error, why);
}

} // namespace

bool replaceFile(const std::filesystem::path& given, std::string_view bytes, std::string& error) {
    std::filesystem::path path = given;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return writeInPlace(path, bytes, error);
        // A link keeps pointing where it did: the file it names is the one replaced.
        std::error_code ec;
        if (std::filesystem::is_symlink(path, ec)) path = std::filesystem::canonical(path, ec);
        if (ec) return fail(given, error, ec.value());
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Appended piece by piece: a literal + a temporary string trips g++ 12's -Wrestrict.
    std::string tempName = ".";
    tempName.append(path.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    const std::filesystem::path temp = folder / tempName;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return fail(given, error, errno);
    int why = 0;
    bool ok = writeAll(fd, bytes, why);
    if (ok && ::fsync(fd) != 0) {
        why = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        why = errno;
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(given, error, why);
    }
    return true;
}

} // namespace rr
