#pragma once
// What the user interface hands the renderer each frame: textured, tinted quads in screen pixels
// (origin at the top left), drawn in order over the 3D scene.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Image.h"

namespace rr {

struct UiQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< screen pixels, top left to bottom right
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  ///< texture coordinates, v down
    Color color{1, 1, 1, 1};
    const Image* texture = nullptr;        ///< null: plain colour
    /// Optional clip rectangle in screen pixels (x0 > x1 means none).
    float clipX0 = 1, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
};

} // namespace rr
