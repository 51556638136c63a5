/*
 * Turns a label's string into glyph quads, one line at a time. The setter only marks the string as
 * changed; plainText, preferredSize and appendQuads each call refresh, which parses the markup
 * into plain_ and spans_ when they are out of date. Drawing then cuts each line into pieces of one
 * style, measures them to align the line, and lays them out from left to right.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace rr::ui {
namespace {

constexpr float kBoldShift = 0.035f;  // of the font size: bold is the label drawn twice, shifted

} // namespace

void Text::setText(std::string_view utf8) {
    if (utf8 == text_) return;
    text_.assign(utf8);
    dirty_ = true;
}

void Text::refresh() const {
    // richText is a public field, so changing it sets no flag; comparing it with the value used by
    // the last parse catches the change.
    if (!dirty_ && parsedRich_ == richText) return;
    parseRichText(text_, richText, plain_, spans_);
    parsedRich_ = richText;
    dirty_ = false;
}

const std::string& Text::plainText() const {
    refresh();
    return plain_;
}

Vec2 Text::preferredSize(const Font* fallbackFont) const {
    const Font* f = font ? font : fallbackFont;
    if (!f) return {0, 0};
    refresh();
    return f->measure(plain_, fontSize);
}

void Text::appendQuads(const UiDrawContext& ctx, UiDrawList& out) {
    const Font* f = font ? font : ctx.font;
    if (!f || !(fontSize > 0)) return;
    refresh();
    if (plain_.empty()) return;

    const std::string_view plain = plain_;
    const UiRect& r = ctx.frame.local;
    const float lineH = f->lineHeight(fontSize);
    // An ending newline counts as one more empty line: "a\n" gives 2 and moves middle or bottom
    // text up.
    const std::size_t lines = static_cast<std::size_t>(std::count(plain.begin(), plain.end(), '\n')) + 1;
    const float blockH = lineH * static_cast<float>(lines);
    float top = r.y0;
    // A rectangle from 0 to 100 with two lines of 40 gives top = 10. A block taller than the
    // rectangle sticks out equally at both ends.
    if (vAlign == VAlign::Middle) top = r.y0 + (r.height() - blockH) * 0.5f;
    if (vAlign == VAlign::Bottom) top = r.y1 - blockH;

    const Color base = color;
    const float boldShift = fontSize * kBoldShift;
    const rr::Image* atlas = &f->atlas();
    std::size_t lineStart = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        std::size_t lineEnd = plain.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = plain.size();
        // Pieces: where the style runs overlap this line.
        const auto forEachPiece = [&](auto&& fn) {
            for (const TextSpan& s : spans_) {
                const std::size_t b = std::max<std::size_t>(s.begin, lineStart), e = std::min<std::size_t>(s.end, lineEnd);
                if (b < e) fn(s, plain.substr(b, e - b));
            }
        };
        float width = 0;
        // The whole line is measured before anything is drawn, because centre and right alignment
        // need the total width to place the first piece.
        forEachPiece([&](const TextSpan&, std::string_view piece) { width += f->measure(piece, fontSize).x; });
        float pen = r.x0;
        if (hAlign == HAlign::Centre) pen = r.x0 + (r.width() - width) * 0.5f;
        if (hAlign == HAlign::Right) pen = r.x1 - width;
        const float y = top + lineH * static_cast<float>(line);
        forEachPiece([&](const TextSpan& s, std::string_view piece) {
            Color c = base;
            // A run's own colour keeps the label's fade: run alpha 1 under label alpha 0.5 draws
            // at 0.5.
            if (s.hasColor) c = Color{s.color.r, s.color.g, s.color.b, s.color.a * base.a};
            c = finalColor(c, ctx.frame);
            glyphs_.clear();
            const Vec2 box = f->layout(piece, fontSize, glyphs_);
            // At size 40 the second pass is shifted by 1.4 units. The pen ignores that shift, so
            // bold takes no extra width.
            const int passes = (bold || s.bold) ? 2 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                const float dx = pen + boldShift * static_cast<float>(pass);
                for (const Font::LaidGlyph& g : glyphs_)
                    ctx.quad(out, UiRect{g.x0 + dx, g.y0 + y, g.x1 + dx, g.y1 + y}, g.u0, g.v0, g.u1, g.v1, c, atlas);
            }
            pen += box.x;
        });
        lineStart = lineEnd + 1;
    }
}

} // namespace rr::ui
