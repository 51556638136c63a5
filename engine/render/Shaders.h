#pragma once
// The renderer's GLSL ES 3.0 programs and their uniform locations (renderer internals). Each case
// (lit or unlit, textured or not, fogged or not, moved by waves or not) has a program of its own,
// so no shader branches on a uniform.

#include <GLES3/gl3.h>

#include <string>

namespace rr::gl {

/// Features of a mesh program, or-ed into its index.
/// kFogged fogs per pixel, kVertexFog per vertex (never both).
enum MeshFeature : unsigned {
    kLit = 1,
    kTextured = 2,
    kFogged = 4,
    kWaves = 8,
    kInstanced = 16,
    kVertexFog = 32,
    kMeshVariants = 64
};

/// Meshes whose triangles each carry their face normal: lit per vertex (two directional lights
/// plus ambient, both faces lit from the side the viewer sees), vertex colour * material colour
/// (* texture), linear fog (per pixel or per vertex). The wave case moves every vertex to the height of circular waves and
/// works the face normal out from the triangle's three moved corners. The instanced case reads
/// each copy's model-view and normal matrices from per-instance attributes (see kInstance*).
struct MeshProgram {
    GLuint id = 0;
    GLint modelView = -1, projection = -1, normalMatrix = -1, color = -1, emission = -1, opaque = -1;
    GLint texture = -1;
    GLint ambient = -1, lightDirection = -1, lightColor = -1, fogColor = -1, fog = -1;
    GLint wave = -1, waveOrigin = -1;
};

/// Per-instance attributes of the instanced mesh case: a model-view matrix (four columns) and a
/// normal matrix (three columns), floats, one after the other.
inline constexpr unsigned kInstanceModelView = 5, kInstanceNormal = 9;
inline constexpr int kInstanceFloats = 16 + 9;

/// Full-screen vertical gradient drawn behind everything (at the far plane).
struct SkyProgram {
    GLuint id = 0;
    GLint top = -1, bottom = -1;
};

/// Fill modes of the world programs.
enum WorldMode : int { kWorldPlain = 0, kWorldTextured = 1, kWorldDisc = 2, kWorldModes = 3 };

/// Geometry built each frame in world space: particles, trails, text, sprites. Unlit, optionally
/// fogged; one program per fill mode.
struct WorldProgram {
    GLuint id = 0;
    GLint viewProjection = -1, view = -1, texture = -1, fogColor = -1, fog = -1;
};

/// Screen-space quads in pixels, origin top left; plain and textured.
struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, texture = -1;
};

/// The programs, each compiled on its first use (the sky and the interface at build()), so a
/// start compiles only the cases a scene draws.
struct Programs {
    SkyProgram sky;
    UiProgram ui[2];  ///< [textured]

    /// Compiles the sky and the interface (what a first frame draws); false with the reason on
    /// the first failure.
    bool build(std::string& error);
    /// The mesh program of these features (MeshFeature bits), compiled now if it is new; null
    /// with the reason when it does not compile (it is not tried again).
    const MeshProgram* mesh(unsigned features, std::string& error);
    /// The world program of a fill mode, fogged or not, compiled on first use like mesh().
    const WorldProgram* world(int mode, bool fogged, std::string& error);
    /// Deletes the programs (context still current).
    void destroy();
    /// Forgets the names without deleting (context already gone).
    void forget() { *this = Programs{}; }

private:
    MeshProgram meshes_[kMeshVariants];
    WorldProgram worlds_[kWorldModes][2];
    bool meshFailed_[kMeshVariants] = {};
    bool worldFailed_[kWorldModes][2] = {};
};

} // namespace rr::gl
