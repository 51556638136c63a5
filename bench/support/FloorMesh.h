#pragma once
// What every floor of the speed report draws with: one shader program and one buffer of
// triangles, drawn in one call after one clear, with the world's draw state (depth test on,
// clockwise front faces, back faces culled, no blending). Needs a current GL ES 3 context.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace rr::bench {

struct FloorVertex {
    Vec3 position;  ///< world units, or clip space for a floor drawn without a camera
    Vec3 normal;    ///< unit length
    Color color;
};

class FloorMesh {
public:
    FloorMesh() = default;
    /// Deletes the GL objects; the context must still be current.
    ~FloorMesh();
    FloorMesh(const FloorMesh&) = delete;
    FloorMesh& operator=(const FloorMesh&) = delete;

    /// Compiles and links the two shaders (attributes 0 position, 1 normal, 2 colour) and makes the
    /// buffer; false with the reason, which starts with `what`.
    bool init(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error);
    /// The program's uniform of this name, -1 when it has none.
    int uniform(const char* name) const;
    /// Uploads the triangles (three vertices each) drawn from now on.
    void upload(const std::vector<FloorVertex>& vertices);
    /// Clears colour and depth and sets the draw state; then the program is in use for its uniforms.
    void begin(const Color& clear);
    /// Draws every uploaded triangle in one call.
    void draw();
    int triangles() const { return vertexCount_ / 3; }

private:
    unsigned program_ = 0, vertexArray_ = 0, buffer_ = 0;
    int vertexCount_ = 0;
};

/// Clears colour and depth and draws nothing: the clear-only frame.
void clearOnly(const Color& clear);

} // namespace rr::bench
