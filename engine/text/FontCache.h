#pragma once
// Baked fonts kept in a folder, so only the first start with a font rasterises its glyphs: later
// starts read the bake back. Each kept bake remembers the font file it came from (path, size,
// modification time) and its height; a changed font, a damaged file or another format is baked
// again and the file rewritten.

#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/text/Font.h"

namespace rr {

class FontCache {
public:
    /// Bakes are kept in dir, made when the first one is written; an empty dir keeps none.
    explicit FontCache(std::filesystem::path dir = {});

    /// What Font::load gives for the font and height: the kept bake when it is current, else a
    /// fresh bake, which is then kept. A bake that cannot be kept is logged and used all the same.
    std::unique_ptr<Font> load(const std::filesystem::path& ttf, float bakePixelHeight, Log& log) const;

    /// The folder ("" when bakes are not kept).
    const std::filesystem::path& dir() const { return dir_; }
    /// The file the bake of this font at this height is kept in.
    std::filesystem::path fileFor(const std::filesystem::path& ttf, float bakePixelHeight) const;

private:
    std::filesystem::path dir_;
};

} // namespace rr
