#pragma once
// Writing a whole file so that readers see the old file or the new one, never a part of it.

#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

/// Writes the bytes to a temporary file beside `path`, checks every write, the sync and the close,
/// then renames it into place; on failure the temporary file is removed, `path` is left as it was
/// and `error` says why. A path that names something other than a regular file (a device such as
/// /dev/null) is written in place, every write checked, and never replaced.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

} // namespace rr
