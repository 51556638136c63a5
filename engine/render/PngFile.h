#pragma once
// Screenshots as PNG files.

#include <filesystem>
#include <string>

#include "engine/base/Image.h"

namespace rr {

/// Writes the image as a PNG file; false with a message when the image is malformed or the file
/// cannot be written.
bool writePng(const Image& image, const std::filesystem::path& path, std::string& error);

} // namespace rr
