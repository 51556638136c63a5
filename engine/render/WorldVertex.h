#pragma once
// Vertex of the geometry built on the CPU every frame (particles, trails, text, sprites, UI).

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace rr {

struct WorldVertex {
    Vec3 position;  ///< world units (screen pixels for UI quads)
    Color color;
    Vec2 uv;        ///< v down: 0 at the top row of the picture
};

} // namespace rr
