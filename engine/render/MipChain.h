#pragma once
// Mipmap levels made on the CPU. A software GL (llvmpipe) compiles a shader the first time
// glGenerateMipmap runs, which cost a quarter of a second of start-up; a box filter here costs
// a few milliseconds for the game's pictures.

#include <cstdint>
#include <vector>

namespace rr::gl {

/// The next mipmap level of an RGBA picture of w x h pixels: max(1, w / 2) x max(1, h / 2), each
/// pixel the average of a 2 x 2 block (the last row or column repeats where the block runs off).
/// `out` is resized to fit; it keeps its capacity between calls.
void halveRgba(const std::uint8_t* src, int w, int h, std::vector<std::uint8_t>& out, int& outW, int& outH);

} // namespace rr::gl
