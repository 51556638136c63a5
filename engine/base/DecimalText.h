#pragma once
// Numbers as the game shows them: the platform's default decimal text, and reading integers back.

#include <optional>
#include <string>
#include <string_view>

namespace rr {

/// Shortest digits that read back to the same float, in plain decimal without trailing zeros or
/// a trailing point ("37.5", "40", "0.3438", "-2", "0", "-0"); scientific "1E+15", "1.5E-06"
/// when the decimal exponent is 15 or more or below -5; "NaN", "Infinity", "-Infinity".
std::string decimalText(float v);
/// The same rules for a double.
std::string decimalText(double v);
/// Plain decimal integer.
std::string intText(long long v);

/// Reads an optionally signed decimal integer that fits an int; spaces around it are allowed.
/// Anything else gives nullopt and, when error is given, a message naming the problem.
std::optional<int> parseInt(std::string_view text, std::string* error = nullptr);

} // namespace rr
