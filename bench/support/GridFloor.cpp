#include "bench/support/GridFloor.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace rr::bench {

namespace {

// Lit per vertex: a Lambert term from one light and an ambient, passed on; the fragment shader
// only writes the colour it gets.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform vec3 uLight;
out vec4 vColor;
void main() {
    vColor = vec4(aColor.rgb * (0.3 + 0.7 * max(dot(aNormal, uLight), 0.0)), aColor.a);
    gl_Position = vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace

bool GridFloor::init(std::string& error) {
    if (!mesh_.init(kVertexShader, kFragmentShader, "grid floor", error)) return false;
    light_ = mesh_.uniform("uLight");
    return true;
}

void GridFloor::setTriangles(int triangles, int width, int height) {
    if (triangles == wanted_) return;
    wanted_ = triangles;
    // Cells as square as the picture allows: columns / rows = width / height.
    const int cells = std::max(1, (triangles + 1) / 2);
    const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(cells * aspect))));
    const int rows = (cells + columns - 1) / columns;
    std::vector<FloorVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(columns) * rows * 6);
    auto at = [&](int c, int r) {
        const float x = -1.0f + 2.0f * static_cast<float>(c) / static_cast<float>(columns);
        const float y = -1.0f + 2.0f * static_cast<float>(r) / static_cast<float>(rows);
        // Normals that vary over the grid, so the light varies as on a scene.
        const float nx = std::sin(static_cast<float>(c) * 0.7f) * 0.5f, ny = std::cos(static_cast<float>(r) * 0.9f) * 0.5f;
        const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
        return FloorVertex{{x, y, 0.5f}, {nx / len, ny / len, 1.0f / len}, {0.8f, 0.6f, 0.4f, 1.0f}};
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Clockwise as seen, the game's front faces.
            const FloorVertex a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
            vertices.insert(vertices.end(), {a, d, e, a, e, b});
        }
    mesh_.upload(vertices);
}

void GridFloor::draw() {
    mesh_.begin({0.5f, 0.7f, 1, 1});
    glUniform3f(light_, 0.3f, 0.5f, 0.81f);
    mesh_.draw();
}

} // namespace rr::bench
