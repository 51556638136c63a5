#pragma once
// Moving an unreadable save file out of the way without ever overwriting or deleting it.

#include <ctime>
#include <filesystem>
#include <string>

namespace rr {

/// A free name next to the file: "save.db.unreadable-YYYYMMDD-HHMMSS" in local time, with "-2", "-3", ...
/// appended when that name (or its -wal, -shm or -journal companion) is taken. Empty when none is found.
std::filesystem::path asideName(const std::filesystem::path& file, std::time_t now);

/// Renames the file, then any -wal, -shm and -journal companions, to `to` (plus the same suffix).
/// Returns false with the reason in `why` when something could not be moved.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to, std::string& why);

} // namespace rr
