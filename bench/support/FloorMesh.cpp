/*
 * Builds one GL program and one vertex buffer, then clears and draws with them. init must succeed
 * first, since it makes the program and records the vertex layout in the vertex array. After that
 * upload fills the buffer, and a frame runs begin, the caller's uniforms, then draw. The layout
 * outlives an upload because the vertex array refers to the buffer object, whose contents can be
 * replaced.
 */
#include "bench/support/FloorMesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace rr::bench {

namespace {

GLuint compile(GLenum kind, const char* source, const char* what, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 511 characters and a terminating zero.
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(what) + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, what, error);
    // The fragment shader is compiled only after the vertex shader succeeds, so error keeps the
    // first failure.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, what, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so both live as long as the program needs
    // them and go with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(what) + " shader did not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

FloorMesh::~FloorMesh() {
    // Zero means never made, so a mesh that was never initialised makes no GL calls here.
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool FloorMesh::init(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error) {
    program_ = link(vertexSource, fragmentSource, what, error);
    if (!program_) return false;
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    // glVertexAttribPointer stores whichever buffer is bound at that moment, so this binding has
    // to come before the three attribute set-ups.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(FloorVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FloorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FloorVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FloorVertex, color)));
    glBindVertexArray(0);
    if (glGetError() == GL_NO_ERROR) return true;
    // The names made so far stay in the members, and the destructor deletes them.
    error = std::string(what) + ": its buffers could not be made";
    return false;
}

int FloorMesh::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void FloorMesh::upload(const std::vector<FloorVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FloorVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // Integer division drops an incomplete last triangle: 7 vertices give 7 / 3 * 3 = 6, so two
    // triangles are drawn.
    vertexCount_ = static_cast<int>(vertices.size() / 3 * 3);
}

void FloorMesh::begin(const Color& clear) {
    clearOnly(clear);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // glUniform calls act on the program in use, so callers set their uniforms after begin.
    glUseProgram(program_);
}

void FloorMesh::draw() {
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
    glBindVertexArray(0);
}

void clearOnly(const Color& clear) {
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    // glClear respects the depth mask, so depth writes must be on or the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace rr::bench
