#pragma once
// Labels may carry simple markup: <color=#RRGGBB>..</color>, <color=#RRGGBBAA>..</color>, a few
// colour names (<color=red>), and <b>..</b>. Tags nest; anything that is not one of these tags
// stays as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace rr::ui {

/// A run of the plain text with one style.
struct TextSpan {
    std::uint32_t begin = 0, end = 0;  ///< byte range in the plain text
    bool hasColor = false;             ///< false: the label's own colour
    Color color{1, 1, 1, 1};
    bool bold = false;
};

/// Splits markup into plain text and styled runs that cover it end to end. Reuses the buffers.
/// With richText false the source is taken literally as one run.
void parseRichText(std::string_view source, bool richText, std::string& plain, std::vector<TextSpan>& spans);

/// Reads "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is none of these.
bool parseTagColor(std::string_view value, Color& out);

} // namespace rr::ui
