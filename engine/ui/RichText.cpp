/*
 * Scans the source once, copying text to the plain string and cutting a new run wherever a
 * recognised tag changes the style. Colours live on a stack and bold in a counter, so the two
 * kinds of tag may close in either order. Run bounds are byte offsets into the plain text, not
 * into the source.
 */
#include "engine/ui/RichText.h"

#include <array>

namespace rr::ui {
namespace {

// Deepest nesting of colours; a colour tag beyond it is kept as literal text.
constexpr int kMaxDepth = 8;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct Style {
    bool hasColor = false;
    Color color{1, 1, 1, 1};
    bool bold = false;
};

} // namespace

bool parseTagColor(std::string_view v, Color& out) {
    // One pair of surrounding double quotes is accepted.
    if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        float comp[4] = {1, 1, 1, 1};
        // Each pass reads two digits: #FF8000 gives 255, 128 and 0, each over 255, and alpha keeps
        // its preset 1.
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            const int hi = hexDigit(v[i + 1]), lo = i + 2 < v.size() ? hexDigit(v[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            comp[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {comp[0], comp[1], comp[2], comp[3]};
        return true;
    }
    static constexpr struct {
        std::string_view name;
        Color color;
    } kNames[] = {{"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},   {"red", {1, 0, 0, 1}},
                  {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
                  {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& n : kNames)
        if (equalsIgnoreCase(v, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

void parseRichText(std::string_view src, bool richText, std::string& plain, std::vector<TextSpan>& spans) {
    plain.clear();
    spans.clear();
    // Slot 0 is the label's own style, hence one more slot than the depth allows.
    std::array<Style, kMaxDepth + 1> colorStack{};
    int colorDepth = 0;
    int boldDepth = 0;
    const auto current = [&] {
        Style s = colorStack[static_cast<std::size_t>(colorDepth)];
        s.bold = boldDepth > 0;
        return s;
    };
    const auto startRun = [&] {
        const Style s = current();
        const auto at = static_cast<std::uint32_t>(plain.size());
        // In "a<b></b>c" the bold run at byte 1 is still empty when </b> arrives, so it is
        // dropped. The run before it then has the wanted style and simply continues, leaving one
        // run over "ac".
        if (!spans.empty() && spans.back().begin == at) spans.pop_back();  // empty run: replace it
        if (!spans.empty() && spans.back().hasColor == s.hasColor && spans.back().bold == s.bold &&
            (!s.hasColor || spans.back().color == s.color))
            return;  // same style continues
        spans.push_back(TextSpan{at, at, s.hasColor, s.color, s.bold});
    };
    // Guarantees that spans.back() exists from here on, even for an empty source.
    startRun();
    std::size_t i = 0;
    while (i < src.size()) {
        if (richText && src[i] == '<') {
            // Without a closing bracket, or with an unknown tag, only the '<' is copied and
            // scanning resumes just after it. So "<<b>x" shows one '<' and a bold x.
            const std::size_t close = src.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = src.substr(i + 1, close - i - 1);
                bool known = true;
                if (equalsIgnoreCase(tag, "b")) {
                    ++boldDepth;
                } else if (equalsIgnoreCase(tag, "/b")) {
                    // A stray closing tag is swallowed without effect.
                    if (boldDepth > 0) --boldDepth;
                } else if (equalsIgnoreCase(tag, "/color")) {
                    if (colorDepth > 0) --colorDepth;
                } else if (tag.size() > 6 && equalsIgnoreCase(tag.substr(0, 6), "color=")) {
                    Color c;
                    if (parseTagColor(tag.substr(6), c) && colorDepth < kMaxDepth) {
                        colorStack[static_cast<std::size_t>(++colorDepth)] = Style{true, c, false};
                    } else {
                        known = false;
                    }
                } else {
                    known = false;
                }
                if (known) {
                    // The old run is closed before startRun, which may then remove it as empty or
                    // let it go on; a continued run gets its end again later.
                    spans.back().end = static_cast<std::uint32_t>(plain.size());
                    startRun();
                    i = close + 1;
                    continue;
                }
            }
        }
        plain.push_back(src[i]);
        ++i;
    }
    spans.back().end = static_cast<std::uint32_t>(plain.size());
    // Drops the empty run left by a final tag, but a sole run stays, so empty text yields one run
    // of 0 to 0.
    if (spans.size() > 1 && spans.back().begin == spans.back().end) spans.pop_back();
}

} // namespace rr::ui
