#include "game/names/ContentPath.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace rr {

namespace fs = std::filesystem;

fs::path contentFile(std::string_view name) {
    std::vector<fs::path> candidates;
    if (const char* dir = std::getenv("RAMPART_CONTENT_DIR"); dir && *dir) candidates.push_back(fs::path(dir) / name);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An installed game: PREFIX/bin/rampart reads PREFIX/share/rampart/content.
        candidates.push_back(exe.parent_path().parent_path() / "share" / "rampart" / "content" / name);
        fs::path dir = exe.parent_path();
        for (int up = 0; up <= 4 && !dir.empty(); ++up) {
            candidates.push_back(dir / "content" / name);
            if (dir == dir.root_path()) break;
            dir = dir.parent_path();
        }
    }
    // game/names/ContentPath.cpp -> the repository's content folder.
    candidates.push_back(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content" / name);
    // The first place that holds something by the name is the one read: a FIFO, device or folder
    // there is refused with its reason rather than passed over without a word.
    for (const auto& c : candidates)
        if (fs::exists(c, ec)) return c;
    return candidates.front();
}

} // namespace rr
