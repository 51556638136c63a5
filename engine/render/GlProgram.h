#pragma once
// Compiling and linking one GLSL ES program (renderer internals; needs a current GL context).

#include <GLES3/gl3.h>

#include <string>

namespace rr::gl {

/// Program from vertex and fragment source with the vertex inputs bound to locations 0 position,
/// 1 colour, 2 uv, 3 normal (or a wave triangle's second corner), 4 a wave triangle's third corner, 5 to 8 an
/// instance's model-view matrix, 9 to 11 its normal matrix; 0 and a message naming `label` and the compiler's log on failure.
GLuint buildProgram(const char* label, const char* vertexSource, const char* fragmentSource, std::string& error);

} // namespace rr::gl
