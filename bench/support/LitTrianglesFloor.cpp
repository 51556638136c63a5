/*
 * Draws uploaded triangles with per-pixel light from two directions plus ambient. init builds the
 * mesh's program and looks up its uniform locations, which drawLit uses to pass in the frame's
 * camera and lights between the mesh's begin and draw.
 */
#include "bench/support/LitTrianglesFloor.h"

#include <GLES3/gl3.h>

namespace rr::bench {

namespace {

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Interpolation shortens normals, hence the normalize. Directions point the way light travels, so
// they are negated: light (0, -1, 0) on normal (0, 1, 0) gives 1, and with ambient 0.3 and a white
// light the factor is 1.3.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection[2];
uniform vec3 uLightColor[2];
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 2; ++i) light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

} // namespace

bool LitTrianglesFloor::init(std::string& error) {
    if (!mesh_.init(kVertexShader, kFragmentShader, "floor", error)) return false;
    viewProjection_ = mesh_.uniform("uViewProjection");
    // An array's plain name gives the location of its first element, from which glUniform3fv fills
    // both.
    lightDirection_ = mesh_.uniform("uLightDirection");
    lightColor_ = mesh_.uniform("uLightColor");
    ambient_ = mesh_.uniform("uAmbient");
    return true;
}

void LitTrianglesFloor::drawLit(const FloorLighting& l) {
    mesh_.begin(l.clear);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, l.viewProjection.m);
    float directions[6], colors[6];
    // Packs three floats per light, light 1 starting at index 3; the colours' alpha is left out.
    for (int i = 0; i < 2; ++i) {
        directions[i * 3] = l.lightDirection[i].x;
        directions[i * 3 + 1] = l.lightDirection[i].y;
        directions[i * 3 + 2] = l.lightDirection[i].z;
        colors[i * 3] = l.lightColor[i].r;
        colors[i * 3 + 1] = l.lightColor[i].g;
        colors[i * 3 + 2] = l.lightColor[i].b;
    }
    glUniform3fv(lightDirection_, 2, directions);
    glUniform3fv(lightColor_, 2, colors);
    glUniform3f(ambient_, l.ambient.r, l.ambient.g, l.ambient.b);
    mesh_.draw();
}

} // namespace rr::bench
