/*
 * Keeps one GL texture per image id, uploaded on first use and again when the image's version or
 * size changes. Each use stamps the entry with the caller's frame number, and evict() deletes by
 * the age of that stamp. All but the image check need the GL context current.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/MipChain.h"

namespace rr::gl {

// A 2 x 3 picture must hold exactly 24 bytes; GL reads that many from the bare pointer, so a
// shorter buffer would be overrun.
bool imageUsable(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// Returns 0 for a picture that is unusable or over the size limit; otherwise the texture is left
// bound to the active unit.
GLuint TextureCache::use(const Image& image, std::uint64_t frame) {
    if (!imageUsable(image) || image.width > maxSize_ || image.height > maxSize_) return 0;
    auto found = entries_.find(image.id);
    Entry* e = found != entries_.end() ? &found->second : nullptr;
    bool fresh = !e;
    if (fresh) {
        e = &entries_[image.id];
        glGenTextures(1, &e->texture);
    }
    e->lastUsed = frame;
    glBindTexture(GL_TEXTURE_2D, e->texture);
    if (fresh || e->version != image.version || e->width != image.width || e->height != image.height) {
        ++uploads_;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Same size: the existing storage is overwritten instead of allocated anew.
        if (!fresh && e->width == image.width && e->height == image.height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.rgba.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.rgba.data());
        uploadSmallerLevels(image);
        if (fresh) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        e->version = image.version;
        e->width = image.width;
        e->height = image.height;
    }
    return e->texture;
}

// The mipmap filter needs every level down to 1 x 1: 8 x 2 needs 4 x 1, 2 x 1 and 1 x 1.
void TextureCache::uploadSmallerLevels(const Image& image) {
    const std::uint8_t* src = image.rgba.data();
    int w = image.width, h = image.height;
    std::vector<std::uint8_t>* to = &levelA_;  // the level before stays in the other buffer
    for (GLint level = 1; w > 1 || h > 1; ++level) {
        int nw = 0, nh = 0;
        halveRgba(src, w, h, *to, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, to->data());
        src = to->data();
        w = nw;
        h = nh;
        to = to == &levelA_ ? &levelB_ : &levelA_;
    }
}

void TextureCache::evict(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With maxAge 2, an entry last used in frame 10 survives frame 12 and goes in 13. The
        // subtraction is unsigned, so frame must not be behind lastUsed.
        if (frame - it->second.lastUsed > maxAge) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::destroy() {
    for (auto& [id, e] : entries_) glDeleteTextures(1, &e.texture);
    entries_.clear();
}

} // namespace rr::gl
