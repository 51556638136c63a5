#pragma once
// JSON text for the store dump.

#include <string>
#include <string_view>

#include "engine/store/StoredValue.h"

namespace rr {

/// Appends text as a quoted JSON string: quotes, backslashes and control characters are escaped,
/// valid UTF-8 passes through, and each byte that is not valid UTF-8 becomes \ufffd.
void appendJsonString(std::string& out, std::string_view text);

/// Appends "key":value (a number or a quoted string), with a comma first unless out ends in '{'.
void appendJsonMember(std::string& out, std::string_view key, const StoredValue& value);

} // namespace rr
