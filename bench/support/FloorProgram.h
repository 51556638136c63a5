#pragma once
// Compiling and linking a floor's one shader program (needs a current GL ES 3 context).

#include <string>

namespace rr::bench {

/// The linked program of these two shaders, or 0 with the reason (what names the floor).
unsigned buildFloorProgram(const char* vertexSource, const char* fragmentSource, const char* what,
                           std::string& error);

} // namespace rr::bench
