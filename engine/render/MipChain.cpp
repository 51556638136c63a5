/*
 * Shrinks an RGBA picture to half size with a 2 x 2 box filter.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace rr::gl {

void halveRgba(const std::uint8_t* src, int w, int h, std::vector<std::uint8_t>& out, int& outW, int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    // src must not point into out: resizing or writing it would destroy pixels still to be read.
    out.resize(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH) * 4);
    auto at = [&](int x, int y) { return src + (static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * 4; };
    std::uint8_t* dst = out.data();
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            const std::uint8_t* a = at(2 * x, 2 * y);
            const std::uint8_t* b = at(2 * x + 1, 2 * y);
            const std::uint8_t* c = at(2 * x, 2 * y + 1);
            const std::uint8_t* d = at(2 * x + 1, 2 * y + 1);
            // Adding 2 rounds to the nearest value: 1, 2, 2, 2 sum to 7 and give 2, not 1.
            for (int ch = 0; ch < 4; ++ch) *dst++ = static_cast<std::uint8_t>((a[ch] + b[ch] + c[ch] + d[ch] + 2) / 4);
        }
}

} // namespace rr::gl
