#pragma once
// How many pixels of two pictures of one size differ by more than a tolerance on a colour channel.

#include <cstdlib>

#include "engine/base/Image.h"

namespace rr::test {

/// Pixels whose red, green or blue differ by more than tolerance (0..255 steps); alpha is ignored.
inline int differingPixels(const Image& a, const Image& b, int tolerance = 2) {
    int differing = 0;
    for (std::size_t p = 0; p + 3 < a.rgba.size() && p + 3 < b.rgba.size(); p += 4) {
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && std::abs(int(a.rgba[p + c]) - int(b.rgba[p + c])) <= tolerance;
        differing += !same;
    }
    return differing;
}

} // namespace rr::test
