#pragma once
// The floor a rendered frame is measured against: raw GL ES 3 with the least a lit scene needs.
// It draws a list of world-space triangles in one call with one naive lit shader (per-pixel
// Lambert from two directional lights plus ambient, vertex colours, no fog, no textures), and a
// frame that only clears. Needs a current GL ES 3 context (an OffscreenContext).

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace rr::bench {

struct FloorVertex {
    Vec3 position;  ///< world units
    Vec3 normal;    ///< world space, unit length
    Color color;
};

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
    LitTrianglesFloor() = default;
    /// Deletes the GL objects; the context must still be current.
    ~LitTrianglesFloor();
    LitTrianglesFloor(const LitTrianglesFloor&) = delete;
    LitTrianglesFloor& operator=(const LitTrianglesFloor&) = delete;

    /// Compiles the shader and makes the buffers; false with the reason.
    bool init(std::string& error);
    /// Uploads the triangles (three vertices each) drawn from now on.
    void upload(const std::vector<FloorVertex>& vertices);
    /// Clears colour and depth, then draws every uploaded triangle in one call (depth test on,
    /// clockwise front faces culled at the back, as the game draws its world).
    void drawLit(const FloorLighting& lighting);
    /// Clears colour and depth and draws nothing.
    void drawClearOnly(const Color& clear);
    int triangles() const { return vertexCount_ / 3; }

private:
    unsigned program_ = 0, vertexArray_ = 0, buffer_ = 0;
    int viewProjection_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1;
    int vertexCount_ = 0;
};

} // namespace rr::bench
