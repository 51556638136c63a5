/*
 * Checks the image, encodes it to PNG in memory and hands the bytes to replaceFile, so a failed
 * encoding returns before the path is touched.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

#include "engine/base/FileReplace.h"


namespace rr {

bool writePng(const Image& image, const std::filesystem::path& path, std::string& error) {
    // The encoder gets no buffer size and reads height rows of width * 4 bytes, so a mismatch must
    // stop here: 2 x 2 needs exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "cannot write " + path.string() + ": the image is " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " with " + std::to_string(image.rgba.size()) + " bytes";
        return false;
    }
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot encode the PNG picture for " + path.string();
        return false;
    }
    return replaceFile(path, bytes, error);
}

} // namespace rr
