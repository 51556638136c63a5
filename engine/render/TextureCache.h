#pragma once
// GPU copies of pictures, keyed by Image::id and re-uploaded when Image::version changes
// (renderer internals). Entries unused for a while are deleted.

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Image.h"

namespace rr::gl {

class TextureCache {
public:
    TextureCache() { entries_.reserve(64); }

    /// Texture name of the up-to-date copy; 0 for an image whose size and pixel data disagree
    /// or that is larger than the GPU allows.
    GLuint use(const Image& image, std::uint64_t frame);
    void evict(std::uint64_t frame, std::uint64_t maxAge);
    void destroy();
    void forget() { entries_.clear(); }
    /// Pictures copied to the GPU (new or changed) since the cache was made.
    std::uint64_t uploads() const { return uploads_; }
    /// Set once a GL context is current.
    void setMaxSize(GLint pixels) { maxSize_ = pixels; }

private:
    /// Levels 1 and up of the bound texture, from the image (made on the CPU, see MipChain.h).
    void uploadSmallerLevels(const Image& image);

    struct Entry {
        GLuint texture = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLint maxSize_ = 2048;
    std::uint64_t uploads_ = 0;
    std::vector<std::uint8_t> levelA_, levelB_;  ///< the last two levels made, kept for their capacity
};

/// True when the image has a positive size and exactly width * height * 4 bytes.
bool imageUsable(const Image& image);

} // namespace rr::gl
