#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>


namespace rr {

bool writePng(const Image& image, const std::filesystem::path& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "cannot write " + path.string() + ": the image is " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " with " + std::to_string(image.rgba.size()) + " bytes";
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write PNG file " + path.string();
        return false;
    }
    return true;
}

} // namespace rr
