#pragma once
// JSON text for the store dump.

#include <string>
#include <string_view>

namespace rr {

/// Appends text as a quoted JSON string: quotes, backslashes and control characters are escaped,
/// valid UTF-8 passes through, and each byte that is not valid UTF-8 becomes \ufffd.
void appendJsonString(std::string& out, std::string_view text);

} // namespace rr
