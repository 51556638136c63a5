#pragma once
#include <filesystem>
#include <string>

namespace rr {

/// --data-dir, else $RAMPART_DATA_DIR, else $XDG_DATA_HOME/rampart, else ~/.local/share/rampart.
std::filesystem::path resolveDataDir(const std::string& flag);
/// Creates the directory; on failure returns false and says why.
bool ensureDataDir(const std::filesystem::path& dir, std::string& error);

} // namespace rr
