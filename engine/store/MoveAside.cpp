#include "engine/store/MoveAside.h"

namespace rr {

namespace {

// SQLite keeps uncommitted or uncheckpointed data in these; they must travel with the file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxCandidates = 1000;

bool present(const std::filesystem::path& p) {
    std::error_code ec;
    // A status that cannot be read counts as present, so nothing is ever renamed over it.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
    return std::filesystem::path(p.string() + suffix);
}

} // namespace

std::filesystem::path asideName(const std::filesystem::path& file, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".unreadable-" + stamp;
    for (int n = 1; n <= kMaxCandidates; ++n) {
        const std::filesystem::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = present(candidate);
        for (const char* suffix : kCompanions) taken = taken || present(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
    return {};
}

bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to, std::string& why) {
    if (to.empty()) {
        why = "no free name to move it to";
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(file, to, ec);
    if (ec) {
        why = "cannot rename it: " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        const auto from = withSuffix(file, suffix);
        if (!present(from)) continue;
        std::filesystem::rename(from, withSuffix(to, suffix), ec);
        if (ec) {
            why = "moved it to " + to.string() + " but not its " + suffix + " file: " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace rr
