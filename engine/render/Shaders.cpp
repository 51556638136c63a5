/*
 * Assembles the GLSL programs for meshes, the sky, world geometry and the interface from shared
 * sources, switching parts on with #define lines. Programs::build() compiles the sky and interface
 * pair up front, while mesh() and world() compile a variant when it is first asked for, keep it in
 * a table by its features and remember a failure so that it is not repeated. Uniform locations are
 * looked up once, right after linking. Apart from forget(), the methods that compile or delete
 * need the GL context current, and compiling can change the program in use.
 */
#include "engine/render/Shaders.h"

#include <string>

#include "engine/render/GlProgram.h"

namespace rr::gl {

namespace {

// Lighting happens once a vertex: every corner of a triangle carries the triangle's normal, so the
// three corners light alike and the lit colour interpolates to the same flat shade a per-pixel
// normal would give. Fog is worked out per pixel (FOG) for meshes of large triangles, such as the
// sea's floor, whose distance from the eye is far from linear across a triangle; per vertex
// (VERTEX_FOG) where the triangles are small enough that the two look alike, and not at all
// where the whole mesh lies nearer than the fog's start: the renderer picks per draw.
const char* const kMeshVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
#ifdef WAVES
in vec3 aCornerB;
in vec3 aCornerC;
uniform vec4 uWave;        // height, 2 pi / length (0: flat phase), length, time phase (radians)
uniform vec3 uWaveOrigin;
#else
in vec3 aNormal;
#endif
#ifdef INSTANCED
in mat4 aModelView;
in mat3 aNormalMatrix;
#else
uniform mat4 uModelView;
uniform mat3 uNormalMatrix;
#define aModelView uModelView
#define aNormalMatrix uNormalMatrix
#endif
uniform mat4 uProjection;
uniform vec4 uColor;
uniform vec3 uEmission;
#ifndef TEXTURED
uniform float uOpaque;
#endif
#ifdef VERTEX_FOG
uniform vec3 uFogColor;
uniform vec2 uFog;   // fog amount = clamp(distance * x + y, 0, 1) (1: no fog)
#endif
#ifdef LIT
uniform vec3 uAmbient;
uniform vec3 uLightDirection[2];
uniform vec3 uLightColor[2];
#endif
#ifdef FOG
out vec3 vViewPosition;
#endif
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef WAVES
vec3 wave(vec3 p) {
    float d = length(vec3(p.x - uWaveOrigin.x, uWaveOrigin.y, p.z - uWaveOrigin.z));
    float phase = uWave.z != 0.0 ? mod(d, uWave.z) * uWave.y : 0.0;
    return vec3(p.x, uWave.x * sin(phase + uWave.w), p.z);
}
#endif
void main() {
#ifdef WAVES
    vec3 a = wave(aPosition);
#else
    vec3 a = aPosition;
#endif
    vec4 p = aModelView * vec4(a, 1.0);
    vec3 light = vec3(1.0);
#ifdef LIT
#ifdef WAVES
    vec3 faceNormal = cross(wave(aCornerB) - a, wave(aCornerC) - a);
#else
    vec3 faceNormal = aNormal;
#endif
    vec3 n = aNormalMatrix * faceNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, -1.0);
    if (dot(n, p.xyz) > 0.0) n = -n;
    light = uAmbient;
    for (int i = 0; i < 2; ++i) light += uLightColor[i] * max(dot(n, uLightDirection[i]), 0.0);
#endif
    vec4 base = aColor * uColor;
    vColor = vec4(base.rgb * (light + uEmission), base.a);
#ifdef VERTEX_FOG
    vColor.rgb = mix(uFogColor, vColor.rgb, clamp(length(p.xyz) * uFog.x + uFog.y, 0.0, 1.0));
#endif
#ifndef TEXTURED
    vColor.a = max(vColor.a, uOpaque);
#endif
#ifdef TEXTURED
    vUv = vec2(aUv.x, 1.0 - aUv.y);
#endif
#ifdef FOG
    vViewPosition = p.xyz;
#endif
    gl_Position = uProjection * p;
}
)";

// uOpaque is a lower limit on alpha: 1 makes the mesh solid, 0 keeps its own alpha. It must come
// after the last alpha multiply, so textured meshes apply it here and the others in the vertex
// stage. The fog factor is the share of the mesh's own colour that remains: with uFog = (-0.01,
// 1.5), distance 50 gives 1 (clear), 100 gives 0.5 and 150 gives 0 (all fog). Position and factors
// are highp because mediump may be too coarse for scene distances.
const char* const kMeshFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FOG
in highp vec3 vViewPosition;
uniform vec3 uFogColor;
uniform highp vec2 uFog;   // fog amount = clamp(distance * x + y, 0, 1) (1: no fog)
#endif
#ifdef TEXTURED
uniform float uOpaque;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
    c.a = max(c.a, uOpaque);
#endif
#ifdef FOG
    c.rgb = mix(uFogColor, c.rgb, clamp(length(vViewPosition) * uFog.x + uFog.y, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole clip square. vHeight runs from 0 at the bottom edge to 1 at the top. z equal to
// w puts the sky at depth 1, so a GL_LESS test against a depth buffer cleared to 1 would reject
// it.
const char* const kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The output alpha is fixed at 1, so the alpha of uTop and uBottom has no effect.
const char* const kSkyFragment = R"(
precision mediump float;
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

// Positions arrive in world space, so uView serves only to measure the distance from the eye. vFog
// leaves unclamped, because clamping before interpolation would shift the fog: corners at 3 and 0
// give 1.5 halfway, which is clear, but clamped to 1 and 0 they would give 0.5.
const char* const kWorldVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uViewProjection;
#ifdef FOG
uniform mat4 uView;
uniform vec2 uFog;
out float vFog;
#endif
out vec4 vColor;
#if defined(TEXTURED) || defined(DISC)
out vec2 vUv;
#endif
void main() {
#ifdef FOG
    vFog = length((uView * vec4(aPosition, 1.0)).xyz) * uFog.x + uFog.y;
#endif
    vColor = aColor;
#if defined(TEXTURED) || defined(DISC)
    vUv = aUv;
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// DISC turns the quad into a round spot: r is 0 at the centre and 1 where the circle touches the
// edges. Alpha stays whole up to r = 2/3 and then falls to 0 at r = 1, so r = 0.8 keeps 0.6 of it.
// Nearly invisible pixels are discarded and therefore write neither colour nor depth. Fog changes
// the colour only, not the alpha.
const char* const kWorldFragment = R"(
precision mediump float;
in vec4 vColor;
#if defined(TEXTURED) || defined(DISC)
in vec2 vUv;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef FOG
in highp float vFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef DISC
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
#endif
    if (c.a <= 0.002) discard;
#ifdef FOG
    c.rgb = mix(uFogColor, c.rgb, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

// Maps pixels to clip space and flips y, since GL's y axis points up. On an 800 x 600 screen (0,
// 0) becomes (-1, 1) and (400, 150) becomes (0, 0.5). uScreen must not be zero in either part. The
// z of aPosition is ignored, so overlap is settled by draw order.
const char* const kUiVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColor = c;
}
)";

// GLSL ES 3.00 wants the #version line before anything else, so the defines go between it and the
// body. Each define has to bring its own newline.
std::string withDefines(const std::string& defines, const char* body) {
    return "#version 300 es\n" + defines + body;
}

GLuint build(const std::string& label, const std::string& defines, const char* vertex, const char* fragment,
             std::string& error) {
    // Both stages get the same defines, so that the outputs of one match the inputs of the other.
    const std::string vs = withDefines(defines, vertex), fs = withDefines(defines, fragment);
    return buildProgram(label.c_str(), vs.c_str(), fs.c_str(), error);
}

// A sampler's unit is stored in the program, so setting it once after linking is enough. Variants
// without a texture have location -1 and are skipped; otherwise the program is left in use.
void samplerOnUnit0(GLuint program, GLint location) {
    if (location < 0) return;
    glUseProgram(program);
    glUniform1i(location, 0);
}

} // namespace

// The feature bits are the table index and also choose the defines: kLit | kFogged is 5, built
// with LIT and FOG. The returned pointer refers to an entry of this object and is emptied by
// forget().
const MeshProgram* Programs::mesh(unsigned features, std::string& error) {
    if (features >= kMeshVariants) return nullptr;
    MeshProgram& m = meshes_[features];
    if (m.id) return &m;
    // Without this mark a broken variant would be compiled again on every request. This path
    // returns null and leaves error as it was.
    if (meshFailed_[features]) return nullptr;
    std::string defines;
    if (features & kLit) defines += "#define LIT\n";
    if (features & kTextured) defines += "#define TEXTURED\n";
    if (features & kFogged) defines += "#define FOG\n";
    if (features & kVertexFog) defines += "#define VERTEX_FOG\n";
    if (features & kWaves) defines += "#define WAVES\n";
    if (features & kInstanced) defines += "#define INSTANCED\n";
    m.id = gl::build("mesh " + std::to_string(features), defines, kMeshVertex, kMeshFragment, error);
    if (!m.id) {
        meshFailed_[features] = true;
        return nullptr;
    }
    const GLuint p = m.id;
    // Uniforms that a variant lacks get location -1, which glUniform calls silently ignore; an
    // instanced program, for example, has no uModelView.
    m.modelView = glGetUniformLocation(p, "uModelView");
    m.projection = glGetUniformLocation(p, "uProjection");
    m.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
    m.color = glGetUniformLocation(p, "uColor");
    m.emission = glGetUniformLocation(p, "uEmission");
    m.opaque = glGetUniformLocation(p, "uOpaque");
    m.texture = glGetUniformLocation(p, "uTexture");
    m.ambient = glGetUniformLocation(p, "uAmbient");
    m.lightDirection = glGetUniformLocation(p, "uLightDirection");
    m.lightColor = glGetUniformLocation(p, "uLightColor");
    m.fogColor = glGetUniformLocation(p, "uFogColor");
    m.fog = glGetUniformLocation(p, "uFog");
    m.wave = glGetUniformLocation(p, "uWave");
    m.waveOrigin = glGetUniformLocation(p, "uWaveOrigin");
    samplerOnUnit0(p, m.texture);
    return &m;
}

// Works like mesh(), with the fill mode and the fog choice as the two table indices.
const WorldProgram* Programs::world(int mode, bool fogged, std::string& error) {
    if (mode < 0 || mode >= kWorldModes) return nullptr;
    WorldProgram& w = worlds_[mode][fogged ? 1 : 0];
    if (w.id) return &w;
    bool& failed = worldFailed_[mode][fogged ? 1 : 0];
    if (failed) return nullptr;
    // The order must follow WorldMode, as the mode is the index: mode 2 with fog gets DISC and
    // FOG.
    static const char* const modeDefines[kWorldModes] = {"", "#define TEXTURED\n", "#define DISC\n"};
    const std::string defines = std::string(modeDefines[mode]) + (fogged ? "#define FOG\n" : "");
    w.id = gl::build("world " + std::to_string(mode), defines, kWorldVertex, kWorldFragment, error);
    if (!w.id) {
        failed = true;
        return nullptr;
    }
    w.viewProjection = glGetUniformLocation(w.id, "uViewProjection");
    w.view = glGetUniformLocation(w.id, "uView");
    w.texture = glGetUniformLocation(w.id, "uTexture");
    w.fogColor = glGetUniformLocation(w.id, "uFogColor");
    w.fog = glGetUniformLocation(w.id, "uFog");
    samplerOnUnit0(w.id, w.texture);
    return &w;
}

bool Programs::build(std::string& error) {
    // Removes what an earlier call left and clears the failure marks, so failed variants get
    // another try. After a lost context forget() has to come first, or the old names would be
    // deleted in the new context.
    destroy();
    sky.id = gl::build("sky", "", kSkyVertex, kSkyFragment, error);
    // On failure, programs already built stay in place until the next build() or destroy().
    if (!sky.id) return false;
    sky.top = glGetUniformLocation(sky.id, "uTop");
    sky.bottom = glGetUniformLocation(sky.id, "uBottom");

    for (int textured = 0; textured < 2; ++textured) {
        UiProgram& u = ui[textured];
        u.id = gl::build("ui", textured ? "#define TEXTURED\n" : "", kUiVertex, kUiFragment, error);
        if (!u.id) return false;
        u.screen = glGetUniformLocation(u.id, "uScreen");
        u.texture = glGetUniformLocation(u.id, "uTexture");
        samplerOnUnit0(u.id, u.texture);
    }
    // samplerOnUnit0() left the textured interface program in use.
    glUseProgram(0);
    return true;
}

void Programs::destroy() {
    for (const MeshProgram& m : meshes_)
        if (m.id) glDeleteProgram(m.id);
    if (sky.id) glDeleteProgram(sky.id);
    for (auto& modes : worlds_)
        for (const WorldProgram& w : modes)
            if (w.id) glDeleteProgram(w.id);
    for (const UiProgram& u : ui)
        if (u.id) glDeleteProgram(u.id);
    // Comes last because it wipes the ids the loops read. A second destroy() then finds only zeros
    // and deletes nothing.
    forget();
}

} // namespace rr::gl
