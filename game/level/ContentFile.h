#pragma once
// Reading an authored JSON content file: the whole text, then the JSON (comments allowed), with
// messages that name the file.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rr {

/// The file's bytes; false with "FILE: cannot be read" in error.
bool readContentText(const std::filesystem::path& file, std::string& text, std::string& error);
/// The JSON of the text (// and /* */ comments allowed); false with "SOURCE: not valid JSON (...)".
bool parseContentJson(std::string_view text, std::string_view source, nlohmann::json& root, std::string& error);

} // namespace rr
