/*
 * Runs printableText over a table of inputs and exact outputs: printable ASCII and well-formed
 * UTF-8 pass unchanged, a backslash is doubled, and control bytes and each byte of a malformed
 * sequence become a hex escape.
 */
#include <gtest/gtest.h>

#include "engine/base/PrintableText.h"

namespace rr {
namespace {

TEST(PrintableText, EscapesWhatIsNotPrintableAndKeepsUtf8) {
    struct Case {
        // A view carries its own length, which the case with an embedded NUL needs.
        std::string_view in;
        const char* out;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"\x1b[2Jbell\a", "\\x1b[2Jbell\\x07"},
        {std::string_view("nul\0end", 7), "nul\\x00end"},
        {"tab\tnewline\n", "tab\\x09newline\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.in;
}

} // namespace
} // namespace rr
