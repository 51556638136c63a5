#pragma once
// Reading, appending to and replacing files that come from outside the program or live in the
// data folder (content, configuration, scripts, logs, the shared text) without ever blocking or
// running out of memory: only regular files are accepted, a FIFO or device is refused before any
// read or write could wait on it, and reads stop at a size limit.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

/// Content and configuration files hold at most this many bytes (the game's own are a few kB).
inline constexpr std::size_t kContentFileLimit = 4u << 20;

/// The whole file as text when it is a regular file of at most maxBytes; otherwise false and
/// error says why, naming the file: "FILE: cannot be read (No such file or directory)",
/// "FILE: is a folder, not a file", "FILE: is a FIFO, not a regular file",
/// "FILE: is larger than the limit of 4 MB".
bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text, std::string& error);

/// The file opened for appending, created when missing; null with error (as above) when it
/// cannot be opened or is not a regular file. Never waits on a FIFO.
std::FILE* openRegularFileToAppend(const std::filesystem::path& file, std::string& error);

/// The file's whole contents replaced by bytes, written to a temporary file beside it, every write
/// checked, then renamed into place (engine/base/FileReplace.h); created when missing. Anything
/// but a regular file there (a FIFO, a device, a folder) is refused without opening it and left
/// as it is: false with error as above. On any failure the old file is kept.
bool replaceRegularFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

} // namespace rr
