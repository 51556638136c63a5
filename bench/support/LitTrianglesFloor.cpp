#include "bench/support/LitTrianglesFloor.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "bench/support/FloorProgram.h"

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

LitTrianglesFloor::~LitTrianglesFloor() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool LitTrianglesFloor::init(std::string& error) {
    program_ = buildFloorProgram(kVertexShader, kFragmentShader, "floor", error);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    lightDirection_ = glGetUniformLocation(program_, "uLightDirection");
    lightColor_ = glGetUniformLocation(program_, "uLightColor");
    ambient_ = glGetUniformLocation(program_, "uAmbient");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(FloorVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FloorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FloorVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FloorVertex, color)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
}

void LitTrianglesFloor::upload(const std::vector<FloorVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FloorVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    vertexCount_ = static_cast<int>(vertices.size() / 3 * 3);
}

void LitTrianglesFloor::drawLit(const FloorLighting& l) {
    glClearColor(l.clear.r, l.clear.g, l.clear.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, l.viewProjection.m);
    float directions[6], colors[6];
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
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
    glBindVertexArray(0);
}

void LitTrianglesFloor::drawClearOnly(const Color& clear) {
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace rr::bench
