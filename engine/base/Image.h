#pragma once
// An RGBA8 picture in memory: font atlases, sprites, screenshots. Rows run top to bottom.

#include <atomic>
#include <cstdint>
#include <vector>

namespace rr {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes
    /// Identifies the picture to GPU caches; bump version after changing the pixels.
    std::uint64_t id = nextId();
    std::uint32_t version = 0;
    /// Non-zero while a background job paints the pixels (BackgroundJobs.h): read them only after
    /// settlePixels().
    mutable std::uint64_t paintJob = 0;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }

    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{1};
        return counter.fetch_add(1);
    }
};

} // namespace rr
