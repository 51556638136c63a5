/*
 * Compiles two shader sources and links them into a program that the caller then owns and must
 * delete. A failed step stores its message in error and returns 0, after deleting the shaders or
 * program made so far.
 */
#include "bench/support/FloorProgram.h"

#include <GLES3/gl3.h>

namespace rr::bench {

namespace {

GLuint compile(GLenum kind, const char* source, const char* what, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(what) + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned buildFloorProgram(const char* vertexSource, const char* fragmentSource, const char* what,
                           std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, what, error);
    // A failed vertex shader skips this compile, so fs is 0 for either failure and the one check
    // below covers both.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, what, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the caller's hold on its shaders; GL frees them once the
    // program is deleted.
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

} // namespace rr::bench
