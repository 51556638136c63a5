/*
 * Lays a string out at the font's baked pixel size, caches that layout, and scales it into
 * world-space glyph quads or a box size. size() and buildQuads() both refresh the cache before
 * reading it, so changing the colour, anchor or character size costs no new layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Engine.h"

namespace rr {

void TextMesh::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    // Starts at 1 against laidVersion_'s 0, so the first use lays out.
    ++textVersion_;
}

const Font* TextMesh::resolveFont() const { return font ? font : engine().service<Font>(); }

void TextMesh::refreshLayout(const Font& f) const {
    if (laidVersion_ == textVersion_ && laidFont_ == &f) return;
    glyphs_.clear();
    box_ = f.layout(text_, f.bakeHeight(), glyphs_);
    laidVersion_ = textVersion_;
    laidFont_ = &f;
}

Vec2 TextMesh::size() const {
    const Font* f = resolveFont();
    if (!f || !(f->bakeHeight() > 0)) return {};
    refreshLayout(*f);
    return box_ * (characterSize / f->bakeHeight());
}

void TextMesh::buildQuads(std::vector<WorldVertex>& out) const {
    const Font* f = resolveFont();
    if (!f || !(f->bakeHeight() > 0) || text_.empty()) return;
    refreshLayout(*f);
    const float s = characterSize / f->bakeHeight();
    const int a = static_cast<int>(anchor);
    // Anchor point inside the box, in laid-out pixels (y down).
    const float ax = box_.x * 0.5f * static_cast<float>(a % 3);
    // The anchors run row by row in threes: LowerCenter is 7, so 7 % 3 = 1 takes half the width
    // and 7 / 3 = 2 the full height.
    const float ay = box_.y * 0.5f * static_cast<float>(a / 3);
    const Mat4 m = transform().localToWorld();
    auto corner = [&](float x, float y, float u, float v) {
        return WorldVertex{transformPoint(m, {(x - ax) * s, (ay - y) * s, 0}), color, {u, v}};
    };
    for (const Font::LaidGlyph& g : glyphs_) {
        WorldVertex tl = corner(g.x0, g.y0, g.u0, g.v0), tr = corner(g.x1, g.y0, g.u1, g.v0);
        WorldVertex bl = corner(g.x0, g.y1, g.u0, g.v1), br = corner(g.x1, g.y1, g.u1, g.v1);
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
}

} // namespace rr
