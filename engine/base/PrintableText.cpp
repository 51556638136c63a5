/*
 * A single pass copies printable ASCII and whole UTF-8 sequences and writes other bytes as hex
 * escapes; when utf8Length returns 0, one byte is escaped and decoding resumes at the next.
 */
#include "engine/base/PrintableText.h"

namespace rr {

namespace {

/// Length of the valid UTF-8 sequence starting at text[i] (2 to 4), or 0.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // Must come before the bytes after text[i] are read: a sequence cut off by the end of the text
    // counts as invalid.
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
    const unsigned char d = byte(i + 1);
    // The second byte settles these: E0 80 80 would be an overlong U+0000, ED A0 80 the surrogate
    // U+D800.
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))
        return 0;
    return n;
}

} // namespace

std::string printableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t n = utf8Length(text, i)) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        } else if (c >= 0x20 && c != 0x7f) {
            // Doubled so that a literal \x41 in the input stays distinct from an escape written
            // below.
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
    }
    return out;
}

} // namespace rr
