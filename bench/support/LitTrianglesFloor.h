#pragma once
// The floor a rendered frame is measured against: raw GL ES 3 with the least a lit scene needs.
// It draws a list of world-space triangles in one call with one naive lit shader (per-pixel
// Lambert from two directional lights plus ambient, vertex colours, no fog, no textures).
// Needs a current GL ES 3 context (an OffscreenContext).

#include <string>
#include <vector>

#include "bench/support/FloorMesh.h"

namespace rr::bench {

/// What the floor's shader lights with: view-projection and up to two directional lights.
struct FloorLighting {
    Mat4 viewProjection;
    Vec3 lightDirection[2] = {{0, -1, 0}, {0, -1, 0}};  ///< the way the light travels
    Color lightColor[2] = {{1, 1, 1, 1}, {0, 0, 0, 1}};  ///< colour times intensity
    Color ambient{0.3f, 0.3f, 0.3f, 1};
    Color clear{0.5f, 0.7f, 1.0f, 1};
};

class LitTrianglesFloor {
public:
    /// Compiles the shader and makes the buffers; false with the reason.
    bool init(std::string& error);
    /// Uploads the triangles (three vertices each) drawn from now on.
    void upload(const std::vector<FloorVertex>& vertices) { mesh_.upload(vertices); }
    /// Clears colour and depth, then draws every uploaded triangle in one call (depth test on,
    /// clockwise front faces culled at the back, as the game draws its world).
    void drawLit(const FloorLighting& lighting);
    int triangles() const { return mesh_.triangles(); }

private:
    FloorMesh mesh_;
    int viewProjection_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1;
};

} // namespace rr::bench
