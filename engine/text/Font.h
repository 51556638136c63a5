#pragma once
// A TrueType font baked once into an atlas: ASCII, Latin-1 and a few game symbols.
// Layout places glyph quads in pixels for any size (the atlas is scaled), so one bake serves
// the HUD, menus and 3D text alike.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"

namespace rr {

class Font {
public:
    /// Reads and bakes a .ttf at bakePixelHeight (pixels from the highest ascender to the lowest
    /// descender, 4 to 256, e.g. 64). Null, with a "TEXT: cannot load font ..." log line, when the
    /// file is missing, unreadable or not a usable font, or the height is out of range.
    static std::unique_ptr<Font> load(const std::filesystem::path& ttf, float bakePixelHeight, Log& log);
    /// The bake as bytes (metrics, glyphs and the atlas's coverage), to be kept and read back by
    /// fromBakedBytes() instead of baking the font again (FontCache).
    std::string bakedBytes() const;
    /// The font bakedBytes() gave; null with the reason when the bytes are not one whole,
    /// consistent bake (truncated, another format, glyphs outside the atlas, no '?').
    static std::unique_ptr<Font> fromBakedBytes(std::string_view bytes, std::string& why);
    /// The system DejaVuSans (fonts-dejavu-core); DejaVuSans-Bold.ttf sits in the same folder.
    static std::filesystem::path defaultPath();

    /// The atlas: white RGB, glyph coverage in alpha.
    const Image& atlas() const { return atlas_; }

    /// One glyph quad: pixels at the laid-out size, origin at the top left of the text box, y down;
    /// u/v in 0..1 of the atlas.
    struct LaidGlyph {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };

    /// Lays out UTF-8 text at size pixels (same measure as bakePixelHeight), handling '\n' and
    /// '\t' (four spaces). Appends one quad per visible glyph (none for spaces) to out, without
    /// allocating while out has capacity, and returns the box: widest line's advance by
    /// lines x lineHeight, in pixels ({0, 0} for empty text or a size <= 0). Unknown code points
    /// and bad bytes come out as '?'.
    Vec2 layout(std::string_view utf8, float size, std::vector<LaidGlyph>& out) const;
    /// The box size layout would return, in pixels, without producing glyphs.
    Vec2 measure(std::string_view utf8, float size) const;
    /// Distance between baselines of two lines at size, in pixels.
    float lineHeight(float size) const;
    /// Distance from the top of a line to its baseline at size, in pixels.
    float ascent(float size) const { return ascent_ * size / bakeHeight_; }

    /// The baked height in pixels.
    float bakeHeight() const { return bakeHeight_; }
    /// True when the code point has its own glyph (otherwise it draws as '?').
    bool hasGlyph(std::uint32_t codePoint) const { return findGlyph(codePoint) != nullptr; }

private:
    struct Glyph {
        std::uint32_t codePoint = 0;
        // Atlas rectangle in pixels.
        std::uint16_t ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0;
        // Offsets from the pen position on the baseline, in baked pixels, y down.
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
        float advance = 0;
    };

    static constexpr std::uint32_t kFallback = '?';          ///< drawn for code points without a glyph
    static constexpr float kMinBake = 4.0f, kMaxBake = 256.0f;  ///< bake heights, pixels
    static constexpr int kMaxAtlasSide = 2048;                 ///< pixels

    Font() = default;
    /// Fills latin1Index_ from glyphs_ (sorted by code point).
    void indexLatin1();
    const Glyph* findGlyph(std::uint32_t codePoint) const;
    const Glyph& glyphOrFallback(std::uint32_t codePoint) const;
    template <typename Emit>
    Vec2 walk(std::string_view utf8, float size, Emit&& emit) const;

    Image atlas_;
    float bakeHeight_ = 0;
    float ascent_ = 0;   ///< baked pixels above the baseline
    float lineGap_ = 0;  ///< baked pixels from one baseline to the next
    std::vector<Glyph> glyphs_;           ///< sorted by code point
    std::int16_t latin1Index_[256] = {};  ///< index into glyphs_ for code points below 256, -1 if none
};

} // namespace rr
