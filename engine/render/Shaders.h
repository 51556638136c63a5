#pragma once
// The renderer's four GLSL ES 3.0 programs and their uniform locations (renderer internals).

#include <GLES3/gl3.h>

#include <string>

namespace rr::gl {

/// Lit, flat-shaded meshes: normals from screen-space derivatives of the view position,
/// two directional lights plus ambient, vertex colour * material colour (* texture), linear fog.
struct MeshProgram {
    GLuint id = 0;
    GLint modelView = -1, projection = -1, color = -1, emission = -1, unlit = -1, opaque = -1, useTexture = -1;
    GLint texture = -1;
    GLint ambient = -1, lightDirection = -1, lightColor = -1, fogColor = -1, fogRange = -1, fogOn = -1;
};

/// Full-screen vertical gradient drawn behind everything (at the far plane).
struct SkyProgram {
    GLuint id = 0;
    GLint top = -1, bottom = -1;
};

/// Geometry built each frame in world space: particles, trails, text, sprites. Unlit, fogged.
struct WorldProgram {
    GLuint id = 0;
    GLint viewProjection = -1, view = -1, mode = -1, texture = -1, fogColor = -1, fogRange = -1, fogOn = -1;
};

/// Screen-space quads in pixels, origin top left.
struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, useTexture = -1, texture = -1;
};

/// Fill modes of WorldProgram.
enum WorldMode : GLint { kPlain = 0, kTextured = 1, kDisc = 2 };

struct Programs {
    MeshProgram mesh;
    SkyProgram sky;
    WorldProgram world;
    UiProgram ui;

    /// Compiles and links all four; false with the reason on the first failure.
    bool build(std::string& error);
    /// Deletes the programs (context still current).
    void destroy();
    /// Forgets the names without deleting (context already gone).
    void forget() { *this = Programs{}; }
};

} // namespace rr::gl
