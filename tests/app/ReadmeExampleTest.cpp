// The README's example of a test that plays the game is a test of the suite, word for word, so it
// compiles and passes with the rest.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The first C++ block after `heading` in a Markdown text, or empty.
std::string codeBlockAfter(const std::string& markdown, const std::string& heading) {
    const std::size_t at = markdown.find(heading);
    if (at == std::string::npos) return {};
    const std::string fence = "```cpp\n";
    const std::size_t open = markdown.find(fence, at);
    const std::size_t close = open == std::string::npos ? open : markdown.find("```", open + fence.size());
    return close == std::string::npos ? std::string() : markdown.substr(open + fence.size(), close - open - fence.size());
}

TEST(ReadmeExample, IsATestOfTheSuite) {
    const std::string readme = readFile(std::string(RAMPART_SOURCE_DIR) + "/README.md");
    const std::string example = codeBlockAfter(readme, "### How to write a test that plays the game");
    ASSERT_NE(example.find("TEST_F("), std::string::npos) << "no example test in the README";
    const std::string suite = readFile(std::string(RAMPART_SOURCE_DIR) + "/tests/game/PlayByPathTest.cpp");
    EXPECT_NE(suite.find(example), std::string::npos)
        << "the README's example is not in tests/game/PlayByPathTest.cpp as written:\n" << example;
}

} // namespace
