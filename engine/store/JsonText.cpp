/*
 * Writes strings and key-value members as JSON by appending to a caller's buffer. Each string is
 * walked once: ASCII is escaped where JSON needs it, and longer sequences are checked as UTF-8
 * before they are copied, so malformed input still gives valid text.
 */
#include "engine/store/JsonText.h"

#include <cstdint>

namespace rr {

namespace {

/// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 pass
    // U+10FFFF, so both fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // The caller keeps i below size(), so the subtraction cannot wrap; a sequence cut off by the
    // end is refused before it is read.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms and UTF-16 surrogates: E0 80 80 decodes to 0, which is below 0x800.
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
    return length;
}

} // namespace

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                out.append("\\ufffd");
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    out.push_back('"');
}

void appendJsonMember(std::string& out, std::string_view key, const StoredValue& value) {
    // A finished member ends in a digit or a quote, so a '{' at the end can only be the object
    // just opened.
    if (!out.empty() && out.back() != '{') out.push_back(',');
    appendJsonString(out, key);
    out.push_back(':');
    if (value.isInt)
        out.append(std::to_string(value.intValue));
    else
        appendJsonString(out, value.stringValue);
}

} // namespace rr
