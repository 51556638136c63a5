/*
 * Copies the bound GL framebuffer into an Image and turns its rows top to bottom.
 */
#include "engine/render/FramebufferPixels.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace rr {

void readBoundFramebuffer(int width, int height, Image& into) {
    if (into.width != width || into.height != height) into = Image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Stopping at height / 2 leaves an odd height's middle row alone: of 5 rows, 0 and 1 swap with
    // 4 and 3.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(into.pixel(0, y), into.pixel(0, y) + row, into.pixel(0, height - 1 - y));
    ++into.version;
}

} // namespace rr
