/*
 * Turns a content file into text and text into JSON, reporting failure through a false result and
 * an error string.
 */
#include "game/level/ContentFile.h"

#include <fstream>
#include <sstream>

namespace rr {

bool readContentText(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts nothing and sets the buffer's fail bit, yet str() still gives an empty
    // text and the call succeeds.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool parseContentJson(std::string_view text, std::string_view source, nlohmann::json& root, std::string& error) {
    try {
        // The last two arguments turn on exceptions, which the catch below needs, and the skipping
        // of comments.
        root = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large to hold
        error = std::string(source) + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    return true;
}

} // namespace rr
