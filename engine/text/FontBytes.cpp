// A baked font as bytes and back: the metrics, the glyph table and the atlas's coverage (one byte
// a pixel; the atlas is white, so only its alpha is kept). Native byte order: the bytes stay on the
// machine that baked them.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/text/Font.h"

namespace rr {

namespace {

// Compared before any field is read. Kept bakes outlive the program run that wrote them, so a
// change to the order or width of the fields below needs a new value here; otherwise old bytes
// would land in the wrong fields.
constexpr char kMagic[8] = {'R', 'R', 'F', 'O', 'N', 'T', 'B', '1'};
// Checked before the glyph table is resized, so a damaged count cannot ask for a huge allocation.
constexpr std::size_t kMaxGlyphs = 4096;

// Fields go out one by one rather than as whole structs, so no padding bytes get into the bake.
template <typename T>
void put(std::string& out, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

// pos_ stays at or below the size, so size - pos_ cannot wrap, whereas pos_ + n could for a huge
// n. A read that does not fit leaves the position where it was.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    bool get(T& value) {
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    /// The next n bytes, or an empty view when fewer are left.
    std::string_view take(std::size_t n) {
        if (bytes_.size() - pos_ < n) return {};
        std::string_view part = bytes_.substr(pos_, n);
        pos_ += n;
        return part;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// NaN compares false with everything, so it would slip through a check such as x < min || x > max;
// hence this test comes first.
bool allFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

std::string Font::bakedBytes() const {
    std::string out;
    // The metrics, glyph count and atlas size take 24 bytes and a glyph 4 + 4 * 2 + 5 * 4 = 32, so
    // this one allocation holds everything.
    out.reserve(sizeof kMagic + 32 + glyphs_.size() * 32 + atlas_.rgba.size() / 4);
    out.append(kMagic, sizeof kMagic);
    put(out, bakeHeight_);
    put(out, ascent_);
    put(out, lineGap_);
    put(out, static_cast<std::uint32_t>(glyphs_.size()));
    for (const Glyph& g : glyphs_) {
        put(out, g.codePoint);
        for (std::uint16_t v : {g.ax0, g.ay0, g.ax1, g.ay1}) put(out, v);
        for (float v : {g.xoff, g.yoff, g.xoff2, g.yoff2, g.advance}) put(out, v);
    }
    put(out, static_cast<std::uint32_t>(atlas_.width));
    put(out, static_cast<std::uint32_t>(atlas_.height));
    for (std::size_t i = 3; i < atlas_.rgba.size(); i += 4) out.push_back(static_cast<char>(atlas_.rgba[i]));
    return out;
}

std::unique_ptr<Font> Font::fromBakedBytes(std::string_view bytes, std::string& why) {
    Reader in(bytes);
    const auto refuse = [&](const char* reason) {
        why = reason;
        return std::unique_ptr<Font>();
    };
    if (in.take(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return refuse("not a baked font of this format");

    std::unique_ptr<Font> font(new Font());
    std::uint32_t count = 0;
    if (!in.get(font->bakeHeight_) || !in.get(font->ascent_) || !in.get(font->lineGap_) || !in.get(count))
        return refuse("truncated");
    // The height range also keeps the divisor in ascent() above zero.
    if (!allFinite({font->bakeHeight_, font->ascent_, font->lineGap_}) || font->bakeHeight_ < kMinBake ||
        font->bakeHeight_ > kMaxBake || !(font->lineGap_ > 0))
        return refuse("bad metrics");
    if (count == 0 || count > kMaxGlyphs) return refuse("bad glyph count");
    font->glyphs_.resize(count);
    for (Glyph& g : font->glyphs_) {
        if (!in.get(g.codePoint) || !in.get(g.ax0) || !in.get(g.ay0) || !in.get(g.ax1) || !in.get(g.ay1) ||
            !in.get(g.xoff) || !in.get(g.yoff) || !in.get(g.xoff2) || !in.get(g.yoff2) || !in.get(g.advance))
            return refuse("truncated");
        if (!allFinite({g.xoff, g.yoff, g.xoff2, g.yoff2, g.advance})) return refuse("bad glyph metrics");
    }
    std::uint32_t width = 0, height = 0;
    if (!in.get(width) || !in.get(height)) return refuse("truncated");
    // With both sides in 1..2048 the product below is at most 4194304, and an empty view can only
    // mean too few bytes.
    if (width == 0 || height == 0 || width > kMaxAtlasSide || height > kMaxAtlasSide) return refuse("bad atlas size");
    const std::string_view coverage = in.take(static_cast<std::size_t>(width) * height);
    if (coverage.empty() || !in.atEnd()) return refuse("the atlas's size does not match");

    // Strictly rising code points rule out duplicates too. A far edge may equal the atlas size,
    // and a rectangle may be empty.
    for (std::size_t i = 0; i < font->glyphs_.size(); ++i) {
        const Glyph& g = font->glyphs_[i];
        if (i > 0 && g.codePoint <= font->glyphs_[i - 1].codePoint) return refuse("glyphs out of order");
        if (g.ax0 > g.ax1 || g.ay0 > g.ay1 || g.ax1 > width || g.ay1 > height) return refuse("a glyph lies outside the atlas");
    }
    // Needs the order checked above. Until it runs, latin1Index_ holds zeros, which as indexes
    // name glyph 0 rather than none.
    font->indexLatin1();
    if (!font->findGlyph(kFallback)) return refuse("no '?' glyph");

    font->atlas_ = Image(static_cast<int>(width), static_cast<int>(height));
    std::uint8_t* px = font->atlas_.rgba.data();
    for (char c : coverage) {
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(c);
        px += 4;
    }
    return font;
}

} // namespace rr
