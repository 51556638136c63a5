#pragma once
// A label. The string may carry simple markup (see RichText.h); text that does not fit its
// rectangle simply draws past it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace rr::ui {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels let touches through unless asked otherwise

    float fontSize = 40;           ///< canvas units per line height
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool richText = true;          ///< read markup tags
    bool bold = false;             ///< the whole label bold
    const Font* font = nullptr;    ///< null: the engine's Font service

    /// The string as given, markup included.
    const std::string& text() const { return text_; }
    /// Sets the string (UTF-8); reuses its buffer, so equal or shorter strings never allocate.
    void setText(std::string_view utf8);
    /// The string without markup.
    const std::string& plainText() const;

    /// Width and height of the laid-out text in canvas units with this font (0, 0 without one).
    Vec2 preferredSize(const Font* fallbackFont) const;

    void appendQuads(const UiDrawContext& ctx, UiDrawList& out) override;

private:
    void refresh() const;

    std::string text_;
    mutable std::string plain_;
    mutable std::vector<TextSpan> spans_;
    mutable bool dirty_ = true;
    mutable bool parsedRich_ = true;
    std::vector<Font::LaidGlyph> glyphs_;
};

} // namespace rr::ui
