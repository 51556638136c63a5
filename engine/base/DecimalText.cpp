/*
 * Formats floats, doubles and integers as text and parses an int back. Both decimalText overloads
 * go through one template, which takes the shortest round-trip digits from to_chars, splits them
 * into a digit string and an exponent, and lays them out again in plain or scientific form. No
 * state is kept between calls.
 */
#include "engine/base/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rr {

namespace {

// Plain notation for decimal exponents in [kMinPlainExponent, kMaxPlainExponent].
constexpr int kMinPlainExponent = -4;
constexpr int kMaxPlainExponent = 14;

template <class F>
std::string shortestText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Zero is settled here because -0.0 == 0 holds, so only signbit can tell the two apart.
    if (v == 0) return std::signbit(v) ? "-0" : "0";

    // Shortest round-trip digits in scientific form, e.g. "-3.75e+01".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    // atoi needs terminated text, hence the copy; it accepts the sign to_chars writes, so "+01"
    // gives 1.
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent > kMaxPlainExponent || exponent < kMinPlainExponent) {
        out += digits[0];
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "E-" : "E+";
        int a = std::abs(exponent);
        // The exponent is padded to at least two digits: -6 becomes "E-06".
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (exponent >= 0) {
        std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        // For 40 the digits are "4" and the exponent 1, so one zero is appended; 37.5 has "375"
        // and is split after two digits.
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits).append(".").append(digits, intDigits);
        }
    } else {
        out += "0.";
        // 0.05 has exponent -2, which puts one zero between the point and the 5.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

} // namespace

std::string decimalText(float v) { return shortestText(v); }
std::string decimalText(double v) { return shortestText(v); }

std::string intText(long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::optional<int> parseInt(std::string_view text, std::string* error) {
    auto fail = [&](const char* problem) -> std::optional<int> {
        if (error) *error = "bad integer \"" + std::string(text.substr(0, 64)) + "\": " + problem;
        return std::nullopt;
    };
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (t.empty()) return fail("the text is empty");
    // from_chars refuses a leading plus, so it is removed here; the check for a minus keeps "+-5"
    // from being read as -5.
    if (t.front() == '+') {
        t.remove_prefix(1);
        if (t.empty() || t.front() == '-') return fail("expected decimal digits after the sign");
    }

    int value = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), value);
    if (res.ec == std::errc::result_out_of_range) return fail("the number does not fit an int");
    if (res.ec != std::errc{} || res.ptr == t.data()) return fail("expected decimal digits");
    // from_chars stops at the first non-digit, so "12px" parses as 12 and is refused only here.
    if (res.ptr != t.data() + t.size()) return fail("unexpected text after the number");
    return value;
}

} // namespace rr
