/*
 * Bakes the glyphs of a TrueType file into one atlas image and lays out UTF-8 text from it at any
 * size. load does the file reading and rasterizing once; after that, layout and measure only read
 * the atlas size, the glyph table and the metrics. Metrics are kept in pixels at the bake height
 * and scaled by size / bakeHeight_ when used. layout and measure share walk, so a measured size
 * always equals the laid-out one. The glyph table is sorted by code point, which both the Latin-1
 * index and the binary search depend on.
 */
#include "engine/text/Font.h"

// The rectangle packer first, so stb_truetype packs with it (as the stb library it links was built).
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/text/Utf8.h"

namespace rr {
namespace {

constexpr int kTabSpaces = 4;

// Symbols the screens use beyond Latin-1: dashes, quotes, bullet, ellipsis, euro, arrows, stars,
// heart, check marks.
constexpr std::uint32_t kExtraSymbols[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                           0x2026, 0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193,
                                           0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2715};

bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "no such file";
        return false;
    }
    constexpr std::uintmax_t kMaxBytes = 32u << 20;  // the biggest font we ship is under 1 MB
    // The size is checked before the buffer is allocated, so a wrong path to a huge file costs no
    // memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        why = ec ? "cannot read its size" : "larger than 32 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Catches a file that became shorter after its size was read.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        why = "read error";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path Font::defaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::unique_ptr<Font> Font::load(const std::filesystem::path& ttf, float bakePixelHeight, Log& log) {
    const std::string name = ttf.string();
    const auto fail = [&](std::string_view why) {
        log.write("TEXT", "cannot load font " + name + ": " + std::string(why));
        return std::unique_ptr<Font>();
    };
    if (!std::isfinite(bakePixelHeight) || bakePixelHeight < kMinBake || bakePixelHeight > kMaxBake)
        return fail("bake height must be 4 to 256 pixels");

    std::vector<unsigned char> data;
    std::string why;
    if (!readFile(ttf, data, why)) return fail(why);
    // The header of a TrueType file takes 12 bytes, and stb_truetype is not told how long the data
    // is, so shorter data is refused first.
    if (data.size() < 12) return fail("too short to be a TrueType font");

    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    stbtt_fontinfo info{};
    if (offset < 0 || static_cast<std::size_t>(offset) >= data.size() ||
        !stbtt_InitFont(&info, data.data(), offset))
        return fail("not a TrueType font");

    // At most 95 + 96 + 20 = 211 code points; the control characters 0x7F to 0x9F are left out.
    std::vector<int> codePoints;
    for (int c = 0x20; c <= 0x7E; ++c) codePoints.push_back(c);
    for (int c = 0xA0; c <= 0xFF; ++c) codePoints.push_back(c);
    for (std::uint32_t c : kExtraSymbols) codePoints.push_back(static_cast<int>(c));
    // Only code points the font really has; the rest draw as '?'. Space has no outline but a glyph.
    std::erase_if(codePoints, [&](int c) { return stbtt_FindGlyphIndex(&info, c) == 0; });
    // glyphOrFallback dereferences this glyph without a check, so a font lacking it must be
    // refused here.
    if (std::find(codePoints.begin(), codePoints.end(), static_cast<int>(kFallback)) == codePoints.end())
        return fail("the font has no '?' glyph");

    // packed[i] belongs to codePoints[i], so the list must not change order from here until the
    // glyphs are copied.
    std::vector<stbtt_packedchar> packed(codePoints.size());
    std::vector<unsigned char> coverage;
    int width = 0, height = 0;
    bool fitted = false;
    static constexpr int kSizes[][2] = {{256, 256}, {512, 256}, {512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
    // The glyphs' boxes are packed into ever larger atlases until all fit; only then are the
    // glyphs drawn, once.
    std::vector<stbrp_rect> rects(codePoints.size());
    for (const auto& size : kSizes) {
        width = size[0];
        height = size[1];
        coverage.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_pack_context pack{};
        // A stride of 0 means rows without gaps; the padding of 1 keeps a pixel between glyphs so
        // that smoothing does not pick up a neighbour.
        if (!stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 1, nullptr)) return fail("out of memory");
        stbtt_pack_range range{};
        range.font_size = bakePixelHeight;
        range.array_of_unicode_codepoints = codePoints.data();
        range.num_chars = static_cast<int>(codePoints.size());
        range.chardata_for_range = packed.data();
        const int boxes = stbtt_PackFontRangesGatherRects(&pack, &info, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), boxes);
        fitted = std::all_of(rects.begin(), rects.begin() + boxes, [](const stbrp_rect& r) { return r.was_packed != 0; });
        if (fitted) fitted = stbtt_PackFontRangesRenderIntoRects(&pack, &info, &range, 1, rects.data()) != 0;
        // Runs on every try, fitted or not, because PackBegin allocates anew each time.
        stbtt_PackEnd(&pack);
        if (fitted) break;
    }
    if (!fitted) return fail("glyphs do not fit a 2048 x 2048 atlas");

    std::unique_ptr<Font> font(new Font());
    font->bakeHeight_ = bakePixelHeight;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakePixelHeight);
    font->ascent_ = static_cast<float>(ascent) * scale;
    // The descent is normally negative, so subtracting it adds the part below the baseline. With
    // ascent 1900, descent -500, no gap and a bake height of 48, the scale is 48 / 2400 = 0.02,
    // ascent_ is 38 and lineGap_ is 48: the whole distance between lines, not just the extra gap.
    font->lineGap_ = static_cast<float>(ascent - descent + lineGap) * scale;

    font->atlas_ = Image(width, height);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        std::uint8_t* px = &font->atlas_.rgba[i * 4];
        // Every texel is white and only alpha varies, so blending across a glyph's edge brings in
        // no other colour.
        px[0] = px[1] = px[2] = 255;
        px[3] = coverage[i];
    }

    font->glyphs_.reserve(codePoints.size());
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        g.codePoint = static_cast<std::uint32_t>(codePoints[i]);
        g.ax0 = p.x0, g.ay0 = p.y0, g.ax1 = p.x1, g.ay1 = p.y1;
        g.xoff = p.xoff, g.yoff = p.yoff, g.xoff2 = p.xoff2, g.yoff2 = p.yoff2;
        g.advance = p.xadvance;
        font->glyphs_.push_back(g);
    }
    // findGlyph searches by halves and indexLatin1 stores positions, so the sort must come before
    // indexing and the table must not change afterwards.
    std::sort(font->glyphs_.begin(), font->glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codePoint < b.codePoint; });
    font->indexLatin1();
    return font;
}

void Font::indexLatin1() {
    // -1 marks a code point the font lacks, which findGlyph reports as null.
    std::fill(std::begin(latin1Index_), std::end(latin1Index_), std::int16_t{-1});
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].codePoint < 256) latin1Index_[glyphs_[i].codePoint] = static_cast<std::int16_t>(i);
}

// Code points below 256 take one table lookup; the others a binary search over the sorted glyphs.
const Font::Glyph* Font::findGlyph(std::uint32_t cp) const {
    if (cp < 256) {
        const int i = latin1Index_[cp];
        return i >= 0 ? &glyphs_[static_cast<std::size_t>(i)] : nullptr;
    }
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                               [](const Glyph& g, std::uint32_t c) { return g.codePoint < c; });
    return it != glyphs_.end() && it->codePoint == cp ? &*it : nullptr;
}

const Font::Glyph& Font::glyphOrFallback(std::uint32_t cp) const {
    if (const Glyph* g = findGlyph(cp)) return *g;
    return *findGlyph(kFallback);  // load() refuses fonts without it
}

float Font::lineHeight(float size) const { return lineGap_ * size / bakeHeight_; }

template <typename Emit>
Vec2 Font::walk(std::string_view utf8, float size, Emit&& emit) const {
    // Written as !(size > 0) so that NaN is refused along with zero and negative sizes; the result
    // is a zero size and nothing is emitted.
    if (utf8.empty() || !(size > 0) || !std::isfinite(size)) return {};
    const float k = size / bakeHeight_;
    const float line = lineHeight(size);
    const float base = ascent(size);
    const float invW = 1.0f / static_cast<float>(atlas_.width);
    const float invH = 1.0f / static_cast<float>(atlas_.height);
    const Glyph& space = glyphOrFallback(' ');
    float penX = 0, top = 0, widest = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The loop has no step of its own: it goes forward only because decodeUtf8 moves pos past
        // what it read.
        const std::uint32_t cp = decodeUtf8(utf8, pos);
        if (cp == '\n') {
            widest = std::max(widest, penX);
            penX = 0;
            // A newline at the end still opens a line, so "a\n" measures two line heights.
            top += line;
            continue;
        }
        // Skipped without moving the pen, so "\r\n" is one line break.
        if (cp == '\r') continue;
        if (cp == '\t') {
            // A tab is a fixed advance of four spaces, not a jump to the next tab stop.
            penX += space.advance * k * kTabSpaces;
            continue;
        }
        const Glyph& g = glyphOrFallback(cp);
        // A glyph without a box, such as the space, draws nothing but still moves the pen below.
        if (g.ax1 > g.ax0 && g.ay1 > g.ay0) {
            // y grows downward and yoff counts from the baseline: with base 30, yoff -20 and k
            // 0.5, the glyph starts 20 below the top of its line. Atlas positions become
            // fractions, so 64 in a 256 wide atlas is 0.25.
            emit(LaidGlyph{penX + g.xoff * k, top + base + g.yoff * k, penX + g.xoff2 * k, top + base + g.yoff2 * k,
                           g.ax0 * invW, g.ay0 * invH, g.ax1 * invW, g.ay1 * invH});
        }
        penX += g.advance * k;
    }
    // The last line may end without a newline, so its width is counted here.
    widest = std::max(widest, penX);
    return {widest, top + line};
}

// Appends to `out` without clearing it, so several texts can be gathered in one list.
Vec2 Font::layout(std::string_view utf8, float size, std::vector<LaidGlyph>& out) const {
    return walk(utf8, size, [&](const LaidGlyph& g) { out.push_back(g); });
}

Vec2 Font::measure(std::string_view utf8, float size) const {
    return walk(utf8, size, [](const LaidGlyph&) {});
}

} // namespace rr
