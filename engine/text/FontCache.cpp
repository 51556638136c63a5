/*
 * Keeps baked fonts on disk so that a later start can read one back instead of baking it again. A
 * kept file is a stamp describing the source font, followed by the baked bytes; load compares the
 * stamp with a fresh one and uses the bytes only if they match. Whatever goes wrong with the kept
 * file, the font is baked from its source, so the cache affects speed and not whether a font
 * loads.
 */
#include "engine/text/FontCache.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/base/FileReplace.h"
#include "engine/base/RegularFile.h"

namespace rr {

namespace {

// Starts every stamp, so changing it makes all files kept earlier count as out of date.
constexpr char kMagic[8] = {'R', 'R', 'F', 'C', 'A', 'C', 'H', '1'};
// A 2048 x 2048 atlas and its glyph table stay well below this.
constexpr std::size_t kMaxKeptBytes = 8u << 20;

// The font file a bake came from: a bake stays current while these stay the same.
std::string sourceStamp(const std::filesystem::path& ttf, float bakePixelHeight, std::error_code& ec) {
    const std::uintmax_t size = std::filesystem::file_size(ttf, ec);
    if (ec) return {};
    const auto modified = std::filesystem::last_write_time(ttf, ec).time_since_epoch().count();
    if (ec) return {};
    const std::string path = ttf.string();
    std::string stamp(kMagic, sizeof kMagic);
    const auto put = [&](const void* p, std::size_t n) { stamp.append(static_cast<const char*>(p), n); };
    const auto pathLength = static_cast<std::uint32_t>(path.size());
    const auto bytes = static_cast<std::uint64_t>(size);
    const auto ticks = static_cast<std::int64_t>(modified);
    // The length goes before the path so that the fields after it cannot be mistaken for part of
    // it. A path of 20 bytes gives a stamp of 8 + 4 + 20 + 8 + 8 + 4 = 52 bytes.
    put(&pathLength, sizeof pathLength);
    stamp += path;
    put(&bytes, sizeof bytes);
    put(&ticks, sizeof ticks);
    put(&bakePixelHeight, sizeof bakePixelHeight);
    return stamp;
}

} // namespace

FontCache::FontCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path FontCache::fileFor(const std::filesystem::path& ttf, float bakePixelHeight) const {
    char height[32];
    // A height of 64 gives "-64.fontbake" after the font's stem. Fonts of the same stem in
    // different folders share a name, but their stamps differ by path.
    std::snprintf(height, sizeof height, "%g", static_cast<double>(bakePixelHeight));
    return dir_ / (ttf.stem().string() + "-" + height + ".fontbake");
}

std::unique_ptr<Font> FontCache::load(const std::filesystem::path& ttf, float bakePixelHeight, Log& log) const {
    if (dir_.empty()) return Font::load(ttf, bakePixelHeight, log);
    std::error_code ec;
    if (std::filesystem::is_symlink(dir_, ec)) {
        // A linked folder could lead anywhere: nothing is read from it or kept in it.
        log.write("TEXT", dir_.string() + " is a symbolic link, which is not followed; the font is baked at every start");
        return Font::load(ttf, bakePixelHeight, log);
    }
    // Taken before baking: if the font file changes during the bake, the kept stamp is the older
    // one and the next load bakes again.
    const std::string stamp = sourceStamp(ttf, bakePixelHeight, ec);
    if (stamp.empty()) return Font::load(ttf, bakePixelHeight, log);  // it says why the font is missing

    const std::filesystem::path kept = fileFor(ttf, bakePixelHeight);
    std::string bytes, error;
    if (std::filesystem::exists(kept, ec) && readRegularFile(kept, kMaxKeptBytes, bytes, error)) {
        // The size is tested first, as a kept file may be shorter than the stamp.
        if (bytes.size() >= stamp.size() && std::memcmp(bytes.data(), stamp.data(), stamp.size()) == 0) {
            std::string why;
            if (auto font = Font::fromBakedBytes(std::string_view(bytes).substr(stamp.size()), why)) return font;
            log.write("TEXT", "the kept bake " + kept.string() + " is damaged (" + why + "); baking the font again");
        }
    }

    std::unique_ptr<Font> font = Font::load(ttf, bakePixelHeight, log);
    if (!font) return font;
    // An error here is not checked, since writing the file then fails and is logged; the caller
    // gets the font either way.
    std::filesystem::create_directories(dir_, ec);
    if (!replaceFile(kept, stamp + font->bakedBytes(), error))
        log.write("TEXT", "cannot keep the baked font: " + error);
    return font;
}

} // namespace rr
