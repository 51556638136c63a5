#include "app/DataDir.h"

#include <cstdlib>
#include <system_error>

namespace rr {

std::filesystem::path resolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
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

} // namespace rr
