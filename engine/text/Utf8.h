#pragma once
// Reading UTF-8 one code point at a time, strictly: overlong forms, surrogates, values past
// U+10FFFF and cut-off sequences are errors, so text from files or the keyboard never trips us.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rr {

/// Returned by decodeUtf8 for a malformed sequence.
inline constexpr std::uint32_t kBadCodePoint = 0xFFFFFFFFu;

/// Decodes the code point starting at text[pos] and moves pos past it. A malformed sequence
/// returns kBadCodePoint and moves pos by one byte. pos must be below text.size().
std::uint32_t decodeUtf8(std::string_view text, std::size_t& pos);

/// Appends the UTF-8 form of a code point (nothing for surrogates or values past U+10FFFF).
void appendUtf8(std::string& out, std::uint32_t codePoint);

/// Number of code points, counting each malformed byte as one.
std::size_t countCodePoints(std::string_view text);

/// Byte length of text without its last code point (0 for empty text).
std::size_t dropLastCodePoint(std::string_view text);

} // namespace rr
