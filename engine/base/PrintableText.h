#pragma once
// Text from outside shown safely on a terminal or in a log line.

#include <string>
#include <string_view>

namespace rr {

/// The text with control characters, DEL and bytes that are not valid UTF-8 written as \xNN
/// (a backslash as \\), so no byte of outside input can move the cursor or change the terminal.
std::string printableText(std::string_view text);

} // namespace rr
