/*
 * Gives an unreadable save a new name beside the original and later thins out the files that pile
 * up. The name from asideName is meant to be passed to moveAside, which does not check whether its
 * target is taken. pruneAside finds earlier moves by the name prefix that asideName builds, so the
 * two must keep the same ".unreadable-" text. No state is kept between calls; what is on disk
 * decides each result.
 */
#include "engine/store/MoveAside.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace rr {

namespace {

// SQLite keeps uncommitted or uncheckpointed data in these; they must travel with the file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxCandidates = 1000;

// Looks at the entry itself without following links, so a dangling symlink also counts as taken.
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
        // moveAside renames the companions onto these names too, and a POSIX rename replaces an
        // existing target, so one leftover companion rules out the whole candidate.
        for (const char* suffix : kCompanions) taken = taken || present(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
    return {};
}

std::vector<std::filesystem::path> pruneAside(const std::filesystem::path& file, std::size_t keep,
                                              const std::function<bool(const std::filesystem::path&)>& keepAnyway) {
    const std::string prefix = file.filename().string() + ".unreadable-";
    // A bare file name has an empty parent path, which cannot be listed, so the current directory
    // stands in for it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::vector<std::filesystem::path> aside;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        bool companion = false;
        for (const char* suffix : kCompanions)
            companion = companion || (name.size() > std::strlen(suffix) && name.ends_with(suffix));
        // Companions are not listed on their own, or one move could fill up to four of the kept
        // places; they go when their main file goes.
        if (!companion) aside.push_back(it->path());
    }
    // A rename sets the status-change time, so it orders the moves even when a freed name is reused.
    const auto movedAt = [](const std::filesystem::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return std::pair{static_cast<long long>(st.st_ctim.tv_sec), static_cast<long long>(st.st_ctim.tv_nsec)};
    };
    const auto order = [&](const std::filesystem::path& a, const std::filesystem::path& b) {
        const auto x = movedAt(a), y = movedAt(b);
        return x != y ? x < y : a.filename().string() < b.filename().string();
    };
    std::sort(aside.begin(), aside.end(), order);
    std::vector<std::filesystem::path> removed;
    // The sum avoids an unsigned wrap when there are fewer files than keep. With 5 files and keep
    // 3, indexes 0 and 1, the oldest, are considered.
    for (std::size_t i = 0; i + keep < aside.size(); ++i) {
        // A spared file does not make a newer one go in its place, so more than keep files can
        // remain.
        if (keepAnyway && keepAnyway(aside[i])) continue;
        std::filesystem::remove(aside[i], ec);
        for (const char* suffix : kCompanions) std::filesystem::remove(withSuffix(aside[i], suffix), ec);
        removed.push_back(aside[i]);
    }
    return removed;
}

bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to, std::string& why) {
    if (to.empty()) {
        why = "no free name to move it to";
        return false;
    }
    std::error_code ec;
    // The main file goes first: if this fails, nothing has moved and the save is still whole under
    // its old name.
    std::filesystem::rename(file, to, ec);
    if (ec) {
        why = "cannot rename it: " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        const auto from = withSuffix(file, suffix);
        if (!present(from)) continue;
        std::filesystem::rename(from, withSuffix(to, suffix), ec);
        // The main file and earlier companions stay under the new name here, so false does not
        // mean that the old path is still occupied.
        if (ec) {
            why = "moved it to " + to.string() + " but not its " + suffix + " file: " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace rr
