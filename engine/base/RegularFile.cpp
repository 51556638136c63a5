#include "engine/base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/FileReplace.h"

namespace rr {

namespace {

constexpr const char* kLinkRefused = "is a symbolic link, which is not followed";

std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " bytes";
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The file's name, then the reason.
std::string named(const std::filesystem::path& file, const std::string& why) {
    return file.string() + ": " + why;
}

// "FILE: is a FIFO, not a regular file", "FILE: is a folder, not a file".
std::string notRegular(const std::filesystem::path& file, mode_t mode) {
    return named(file, std::string("is ") + kindOf(mode) + (S_ISDIR(mode) ? ", not a file" : ", not a regular file"));
}

// An open descriptor's file must be a regular one; closes it otherwise.
bool checkRegular(int fd, const std::filesystem::path& file, struct stat& st, std::string& error) {
    if (::fstat(fd, &st) != 0) {
        error = named(file, std::string("cannot be read (") + std::strerror(errno) + ")");
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notRegular(file, st.st_mode);
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text, std::string& error) {
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = named(file, std::string("cannot be read (") + std::strerror(errno) + ")");
        return false;
    }
    struct stat st {};
    if (!checkRegular(fd, file, st, error)) return false;
    const std::string tooLarge = "is larger than the limit of " + sizeText(maxBytes);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        error = named(file, tooLarge);
        return false;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The file grew while being read.
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = named(file, std::string("cannot be read (") + std::strerror(errno) + ")");
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (used > maxBytes) {
        error = named(file, tooLarge);
        return false;
    }
    bytes.resize(used);
    text = std::move(bytes);
    return true;
}

std::FILE* openRegularFileToAppend(const std::filesystem::path& file, std::string& error) {
    // Named for what it is when it is there; the check after opening is the one that holds. A link
    // is never followed: it could lead out of the data folder, and a dangling one would make its target.
    if (struct stat before {}; ::lstat(file.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        error = S_ISLNK(before.st_mode) ? named(file, kLinkRefused) : notRegular(file, before.st_mode);
        return nullptr;
    }
    // Non-blocking: a FIFO without a reader fails at once (ENXIO), one with a reader is refused below.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? named(file, kLinkRefused)
                               : named(file, std::string("cannot be opened for writing (") + std::strerror(errno) + ")");
        return nullptr;
    }
    struct stat st {};
    if (!checkRegular(fd, file, st, error)) return nullptr;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        error = named(file, std::string("cannot be opened for writing (") + std::strerror(errno) + ")");
        ::close(fd);
    }
    return f;
}

bool replaceRegularFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    if (struct stat st {}; ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = notRegular(file, st.st_mode);
        return false;
    }
    return replaceFile(file, bytes, error);
}

} // namespace rr
