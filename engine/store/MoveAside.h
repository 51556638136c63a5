#pragma once
// Moving an unreadable save file out of the way without ever overwriting it; only the oldest of
// many moved-aside files are ever removed.

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rr {

/// A free name next to the file: "save.db.unreadable-YYYYMMDD-HHMMSS" in local time, with "-2", "-3", ...
/// appended when that name (or its -wal, -shm or -journal companion) is taken. Empty when none is found.
std::filesystem::path asideName(const std::filesystem::path& file, std::time_t now);

/// Renames the file, then any -wal, -shm and -journal companions, to `to` (plus the same suffix).
/// Returns false with the reason in `why` when something could not be moved.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to, std::string& why);

/// Keeps the `keep` files moved aside from `file` most recently (by the time of their move) and
/// removes older ones with their companions, except those `keepAnyway` says to keep. Returns the names removed.
std::vector<std::filesystem::path> pruneAside(const std::filesystem::path& file, std::size_t keep,
                                              const std::function<bool(const std::filesystem::path&)>& keepAnyway = {});

} // namespace rr
