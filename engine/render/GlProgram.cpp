/*
 * Builds a GL program in two steps: each stage is compiled by itself, then both are attached,
 * given fixed attribute locations and linked. A failing step deletes the GL objects made so far,
 * puts the driver's log into the error text and returns 0, so a caller has nothing to clean up.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace rr::gl {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum stage, const char* source, const char* label, std::string& error) {
    GLuint s = glCreateShader(stage);
    if (!s) {
        error = std::string(label) + ": glCreateShader failed (no current GL context?)";
        return 0;
    }
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(label) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + infoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint buildProgram(const char* label, const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, label, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, label, error);
    if (!fs) {
        // The vertex stage compiled but has no program to belong to yet, so it is deleted here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute bindings take effect at the next link, so they must come before glLinkProgram.
    // Binding a name the shader does not declare is no error, which lets one list serve different
    // programs.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aColor");
    glBindAttribLocation(p, 2, "aUv");
    glBindAttribLocation(p, 3, "aNormal");
    // Location 3 is shared with aNormal, so one vertex shader must not use both.
    glBindAttribLocation(p, 3, "aCornerB");
    glBindAttribLocation(p, 4, "aCornerC");
    glBindAttribLocation(p, 5, "aModelView");     // 5 to 8
    glBindAttribLocation(p, 9, "aNormalMatrix");  // 9 to 11
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(label) + " program does not link: " + infoLog(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace rr::gl
