#pragma once
// Text standing in the world (the names on the tower's labels): glyph quads in the object's local
// xy plane, read from the -z side, placed by an anchor point. Uses the font given, else the
// engine's Font service; with neither it draws nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderItem.h"
#include "engine/render/WorldVertex.h"
#include "engine/text/Font.h"

namespace rr {

/// Which point of the text box sits at the object's origin.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class TextMesh : public Component, public RenderItem {
public:
    TextMesh() : RenderItem(RenderKind::Text) {}

    /// UTF-8, '\n' starts a new line.
    void setText(std::string_view text);
    /// The text as last set (empty by default).
    const std::string& text() const { return text_; }

    float characterSize = 1;                    ///< world units per line height unit (default 1)
    Color color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    const Font* font = nullptr;                 ///< null: the engine's Font service

    /// The font used: `font`, else engine().service<Font>(), else null.
    const Font* resolveFont() const;
    /// Box size of the text in world units (0 x 0 without a font).
    Vec2 size() const;
    /// Appends two triangles per glyph in world space, uvs in the font's atlas.
    void buildQuads(std::vector<WorldVertex>& out) const;

private:
    // Lays the text out at the font's baked size, once per change of text or font.
    void refreshLayout(const Font& f) const;

    std::string text_;
    std::uint32_t textVersion_ = 1;
    mutable std::uint32_t laidVersion_ = 0;
    mutable const Font* laidFont_ = nullptr;
    mutable std::vector<Font::LaidGlyph> glyphs_;
    mutable Vec2 box_;
};

} // namespace rr
