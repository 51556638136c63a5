#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/BackgroundJobs.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FrameScene.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/ViewBox.h"
#include "engine/render/WorldVertex.h"
#include "engine/ui/UiDrawList.h"

namespace rr {

namespace {

constexpr std::uint64_t kEvictEvery = 60;        // frames between cache sweeps
constexpr std::uint64_t kMaxUnusedFrames = 600;  // GPU copies unused this long are deleted
// A backdrop 5 units away sorts at 10000005, behind a mesh at 900. Floats this large step by 1, so
// backdrops are ordered among themselves only to about a unit.
constexpr float kBackdropDepth = 1e7f;           // added to a backdrop's sort key: after every other opaque draw

// Borrows the mesh and material from the scene's components. The lists are rebuilt each frame, so
// the pointers must hold only until that frame is drawn.
struct MeshDraw {
    const Mesh* mesh;
    const Material* material;
    Mat4 modelView;
    float depth;  // the sort key: view-space z of the bound's centre (overlays), of a sphere's nearest point (opaque)
    float nearest, farthest, reach;  // the bound's nearest and farthest distances, its diagonal
};

// A transparent item: a transparent mesh, or a range of the frame's world vertices.
struct OverlayDraw {
    const RenderItem* item = nullptr;  // null for a mesh
    MeshDraw mesh{};
    float depth = 0;
    // The range in worldVertices, filled by buildOverlay(). A count of 0 on an item means it
    // produced nothing and is passed over; meshes leave both at 0.
    int first = 0, count = 0;
    const Image* texture = nullptr;
    int mode = gl::kWorldPlain;
};

// Opaque draws of one mesh with one look, drawn together (instanced when more than one) at the
// place of the nearest of them.
struct OpaqueGroup {
    int first = 0, count = 0;  // into the member list
    int instance = 0;          // first instance in the frame's instance buffer
};

// Two materials that shade alike (a copy made to change nothing draws the same).
bool sameLook(const Material& a, const Material& b) {
    // A waving material matches nothing, not even itself: drawInstanced() sets no wave uniforms,
    // so such draws must stay in groups of one.
    if (&a == &b) return !a.waves.on;
    auto sameColor = [](Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    return !a.waves.on && !b.waves.on && a.texture == b.texture && a.unlit() == b.unlit() &&
           a.emission() == b.emission() && a.doubleSided == b.doubleSided && sameColor(a.color, b.color) &&
           (!a.emission() || sameColor(a.emissionColor, b.emissionColor));
}

// A run of consecutive UI quads with one texture and one clip rectangle. clip holds x0, y0, x1, y1
// in pixels from the top left and is read only when clipped is set.
struct UiBatch {
    int first = 0, count = 0;
    const Image* texture = nullptr;
    bool clipped = false;
    float clip[4] = {};
};

// RenderItem and Component are unrelated bases, so the way from one to the other leads through the
// concrete class, which the kind selects. The cast is unchecked: an item whose kind does not match
// its class would be undefined behaviour.
const Component& componentOf(const RenderItem& item) {
    switch (item.renderKind()) {
        case RenderKind::Particles: return static_cast<const ParticleSystem&>(item);
        case RenderKind::Trail: return static_cast<const TrailRenderer&>(item);
        case RenderKind::Text: return static_cast<const TextMesh&>(item);
        case RenderKind::Sprite: return static_cast<const SpriteRenderer&>(item);
        case RenderKind::Mesh: return static_cast<const MeshRenderer&>(item);
        case RenderKind::Camera: return static_cast<const Camera&>(item);
        case RenderKind::Light: return static_cast<const DirectionalLight&>(item);
        case RenderKind::Settings: return static_cast<const RenderSettings&>(item);
    }
    return static_cast<const MeshRenderer&>(item);
}

// The six planes of the view frustum in view space, from the projection matrix; inside is >= 0.
void frustumPlanes(const Mat4& p, Plane out[6]) {
    auto row = [&](int r) { return std::array<float, 4>{p.at(r, 0), p.at(r, 1), p.at(r, 2), p.at(r, 3)}; };
    // A point is inside when -w <= x <= w, and likewise for y and z. Each pair of limits becomes
    // two planes, the w row plus and minus the row of that axis.
    auto w = row(3);
    int k = 0;
    for (int r = 0; r < 3; ++r) {
        auto a = row(r);
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            float d = w[3] + sign * a[3];
            // Dividing by the normal's length makes a plane's value a true distance in view units.
            // With w row (0, 0, 1, 0) and x row (1, 0, 0, 0), the first plane is x + z >= 0 scaled
            // by 1 / 1.414.
            float len = length(n);
            out[k++] = {n / len, d / len};
        }
    }
}

// The longest of the three transformed axes, which bounds how much a length can grow while the
// axes stay perpendicular. A rotated object scaled by (2, 1, 1) gives 2.
float maxAxisScale(const Mat4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c) s = std::max(s, length(Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}));
    return s;
}

// Linear fog as distance * x + y, clamped to 0..1 in the shader (1 means no fog).
void fogRamp(const RenderEnvironment& env, float out[2]) {
    // The lower limit avoids a division by zero. When the end is not beyond the start, the ramp
    // becomes a nearly hard step at fogEnd.
    const float width = std::max(env.fogEnd - env.fogStart, 1e-4f);
    // With fog from 60 to 400 the width is 340: distance 60 gives (400 - 60) / 340 = 1, no fog,
    // and distance 400 gives 0, full fog.
    out[0] = -1.0f / width;
    out[1] = env.fogEnd / width;
}

// The transpose of the inverse of the upper 3 x 3 of m, column-major, for normals.
void normalMatrix(const Mat4& m, float out[9]) {
    // Plain modelView would tilt normals off their surface under uneven scale. A scale of (2, 1,
    // 1) has to shrink a normal's x by half, which the inverse does; reading inv with row and
    // column swapped is the transpose.
    const Mat4 inv = affineInverse(m);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

// Leaves the buffer bound and its start overwritten. capacity must be the one kept for this buffer
// and must return to 0 whenever the buffer is created anew, or the first upload would write into
// storage that does not exist.
void uploadStream(GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // At least doubling keeps reallocations rare as scenes grow: from 1000 bytes, a need of
        // 1200 allocates 2000 and a need of 5000 allocates 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The instanced mesh case's per-copy matrices, read from `buffer` from copy `first` on.
void instanceAttributes(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(gl::kInstanceFloats * sizeof(float));
    const std::size_t base = first * gl::kInstanceFloats * sizeof(float);
    auto at = [&](std::size_t floats) { return reinterpret_cast<const void*>(base + floats * sizeof(float)); };
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(gl::kInstanceModelView + c);
        glVertexAttribPointer(gl::kInstanceModelView + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
        glVertexAttribDivisor(gl::kInstanceModelView + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(gl::kInstanceNormal + c);
        glVertexAttribPointer(gl::kInstanceNormal + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
        glVertexAttribDivisor(gl::kInstanceNormal + c, 1);
    }
}

void worldVertexLayout(GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the pointers. The vertex array then keeps them, even when uploadStream() gives the
    // same buffer new storage.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(WorldVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(WorldVertex, uv)));
    glBindVertexArray(0);
}

// Judges by the single digit after the prefix: "OpenGL ES 3.2" passes and "OpenGL ES 2.0" fails. A
// null string, or one without the prefix such as desktop GL reports, fails too.
bool versionAtLeast3(const char* version) {
    // "OpenGL ES 3.2 Mesa ..."
    const char* p = version ? std::strstr(version, "OpenGL ES ") : nullptr;
    if (!p) return false;
    p += std::strlen("OpenGL ES ");
    return *p >= '3' && *p <= '9';
}

} // namespace

struct Renderer::Impl {
    // The lists are cleared but not freed between frames, so these reserves spare the first frames
    // a series of reallocations.
    explicit Impl(Log& l) : log(l) {
        opaque.reserve(1024);
        overlays.reserve(512);
        worldVertices.reserve(16384);
        uiVertices.reserve(4096);
        uiBatches.reserve(256);
        groups.reserve(1024);
        groupOf.reserve(1024);
        members.reserve(1024);
        instanceData.reserve(256 * gl::kInstanceFloats);
    }

    Log& log;
    bool ready = false;
    gl::Programs programs;
    gl::GpuMeshCache meshes;
    gl::TextureCache textures;
    // GL names; 0 means not created, which is how destroyObjects() knows what to delete.
    GLuint skyVao = 0, worldVao = 0, worldVbo = 0, uiVao = 0, uiVbo = 0, instanceVbo = 0;
    // Bytes allocated for the buffers of the same prefix, kept by uploadStream().
    std::size_t worldCapacity = 0, uiCapacity = 0, instanceCapacity = 0;
    // Counts the frames really drawn. The caches get it with each use() and compare against it in
    // evict(), so it must not run backwards while they hold entries.
    std::uint64_t frame = 0;
    Stats stats;

    FrameScene scene;
    const Material fallbackMaterial;  // for renderers without one: white, lit
    std::vector<MeshDraw> opaque;
    std::vector<OverlayDraw> overlays;
    std::vector<WorldVertex> worldVertices;
    std::vector<WorldVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::vector<OpaqueGroup> groups;
    std::vector<int> groupOf;   // group of each opaque draw
    std::vector<int> members;   // opaque draws, group after group
    std::vector<float> instanceData;

    Mat4 view, projection;
    Plane frustum[6];
    GLint originX = 0, originY = 0;  // the game's corner in the bound framebuffer (bottom left)
    bool loggedBadMesh = false, loggedNoFont = false, loggedBadImage = false;
    GLenum loggedError = GL_NO_ERROR;

    bool init(std::string& error);
    void destroyObjects();
    void forget();
    void render(Engine& engine, int width, int height, const UiDrawList* ui);
    void prepare(Engine& engine, int width, int height, const UiDrawList* ui);

    /// The main camera's view, projection and frustum for a picture of this size.
    void look(const Camera& camera, int width, int height);
    void collectMeshes();
    void drawMesh(const MeshDraw& d, bool blended);
    /// The fog program feature a draw needs (none, per vertex or per pixel), from its distances
    /// and the longest edge of its triangles in view units.
    unsigned fogFeature(const MeshDraw& d, float longestEdge, bool textured) const;
    void groupOpaque();
    void drawOpaque();
    void drawInstanced(const OpaqueGroup& g);
    void drawSky(const Camera& camera);
    void buildOverlay(OverlayDraw& d, Vec3 cameraPos, Vec3 cameraRight, Vec3 cameraUp);
    void drawOverlays(const Camera& camera);
    void drawUi(const UiDrawList& ui, int width, int height);
    /// The program bound with its frame uniforms set; null (logged once) when it fails to compile.
    const gl::MeshProgram* useMeshProgram(unsigned features);
    const gl::WorldProgram* useWorldProgram(int mode, bool fogged);
    void programFailed(const std::string& error);
    bool loggedBadProgram = false;
    std::uint64_t meshUniformsSet = 0;  // bit per mesh program whose frame uniforms are set this frame
    unsigned worldUniformsSet = 0;
    GLuint currentProgram = 0;
    GLuint texture(const Image* image);
    std::uint64_t uploadsSoFar() const { return meshes.uploads() + textures.uploads(); }
    /// Puts the uploads made during its life into the frame's stats.
    struct UploadCount {
        explicit UploadCount(Impl& i) : impl(i), before(i.uploadsSoFar()) {}
        ~UploadCount() { impl.stats.uploads = static_cast<int>(impl.uploadsSoFar() - before); }
        Impl& impl;
        std::uint64_t before;
    };

    // Warming: the driver finishes a program for a draw state only at its first draw with it
    // (on a software driver that is a compile of its own, several ms), so frames that draw no
    // meshes (a loading screen) each make one hidden draw of a world case not drawn yet, before
    // their clear: the first world frame then finds them ready.
    void warmNextCase();
    void warmMesh(unsigned features);
    void warmWorld(int mode, bool fogged);
    std::size_t warmed = 0;  // cases of warmCases() done on this context
    Mesh warmShape, warmTexturedShape;
    Image warmPicture{1, 1};
};

bool Renderer::Impl::init(std::string& error) {
    // A repeated init() frees the old objects, which requires their context to be current. After a
    // lost context, contextLost() must come first: it clears ready, so old names are not deleted
    // in the new context.
    if (ready) destroyObjects();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current GL context (glGetString(GL_VERSION) returned nothing)";
        return false;
    }
    if (!versionAtLeast3(version)) {
        error = std::string("OpenGL ES 3.0 or later is needed, the context is \"") + version + "\"";
        return false;
    }
    if (!programs.build(error)) {
        programs.destroy();
        return false;
    }
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // 2048 is the smallest limit an ES 3.0 context may report, so it holds when the query yields
    // nothing.
    textures.setMaxSize(maxTexture > 0 ? maxTexture : 2048);
    // Stays without attributes: the sky draw asks for three vertices and feeds them no data.
    glGenVertexArrays(1, &skyVao);
    glGenVertexArrays(1, &worldVao);
    glGenBuffers(1, &worldVbo);
    worldVertexLayout(worldVao, worldVbo);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &instanceVbo);
    worldVertexLayout(uiVao, uiVbo);
    worldCapacity = uiCapacity = instanceCapacity = 0;
    // glGetError also returns errors raised before init(), so an error left behind by earlier GL
    // code in this context fails the setup too.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof text, "GL error 0x%04x while setting up", err);
        error = text;
        destroyObjects();
        return false;
    }
    log.write("RENDER", std::string("ready on ") + version);
    ready = true;
    return true;
}

namespace {

// The mesh cases worth warming, most used first: fog per pixel or per vertex (never with a
// texture), waves never instanced.
struct WarmCase {
    bool world;
    unsigned value;  // mesh features, or a world mode * 2 + fogged
};

const std::vector<WarmCase>& warmCases() {
    static const std::vector<WarmCase> cases = [] {
        std::vector<WarmCase> out;
        for (unsigned shape : {0u, unsigned{gl::kInstanced}, unsigned{gl::kWaves}})
            for (unsigned lit : {unsigned{gl::kLit}, 0u})
                for (unsigned fog : {unsigned{gl::kFogged}, 0u, unsigned{gl::kVertexFog}})
                    for (unsigned textured : {0u, unsigned{gl::kTextured}})
                        if (!(textured && fog == gl::kVertexFog)) out.push_back({false, shape | lit | fog | textured});
        for (unsigned mode = 0; mode < gl::kWorldModes; ++mode)
            for (unsigned fogged : {1u, 0u}) out.push_back({true, mode * 2 + fogged});
        return out;
    }();
    return cases;
}

} // namespace

// One triangle over the whole picture, in clip space, front facing: drawn before the clear, so
// a draw that leaked past it would show everywhere.
constexpr Vec3 kWarmCorners[3] = {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}};

void Renderer::Impl::warmNextCase() {
    const auto& cases = warmCases();
    if (warmed >= cases.size()) return;
    if (warmShape.vertexCount() == 0) {
        const Vec3 corners[] = {kWarmCorners[0], kWarmCorners[1], kWarmCorners[2]};
        const Color white{1, 1, 1, 1};
        const Color colors[] = {white, white, white};
        const Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 0}};
        const std::uint32_t triangle[] = {0, 1, 2};
        for (Mesh* m : {&warmShape, &warmTexturedShape}) {
            m->setVertices(corners);
            m->setColors(colors);
            m->setTriangles(triangle);
        }
        warmTexturedShape.setUvs(uvs);
        warmPicture.rgba.assign(4, 255);
    }
    const WarmCase c = cases[warmed++];
    ++stats.warmingDraws;
    if (c.world)
        warmWorld(static_cast<int>(c.value / 2), c.value % 2 != 0);
    else
        warmMesh(c.value);
}

void Renderer::Impl::warmMesh(unsigned features) {
    const bool waves = features & gl::kWaves;
    const bool textured = features & gl::kTextured;
    const gl::GpuMeshCache::Entry* e = meshes.use(textured ? warmTexturedShape : warmShape, frame, waves);
    if (!e || (textured && !texture(&warmPicture))) return;
    const gl::MeshProgram* p = useMeshProgram(features);
    if (!p) return;
    const Mat4 place = Mat4::identity();
    glUniformMatrix4fv(p->modelView, 1, GL_FALSE, place.m);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, place.m);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    if (features & gl::kInstanced) {
        float copy[gl::kInstanceFloats] = {};
        std::copy(place.m, place.m + 16, copy);
        normalMatrix(place, copy + 16);
        uploadStream(instanceVbo, copy, sizeof copy, instanceCapacity);
        instanceAttributes(instanceVbo, 0);
        glDrawArraysInstanced(GL_TRIANGLES, 0, e->vertexCount, 1);
        for (GLuint a = gl::kInstanceModelView; a < gl::kInstanceNormal + 3; ++a) glDisableVertexAttribArray(a);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, e->vertexCount);
    }
}

void Renderer::Impl::warmWorld(int mode, bool fogged) {
    if (mode == gl::kWorldTextured && !texture(&warmPicture)) return;
    const gl::WorldProgram* p = useWorldProgram(mode, fogged);
    if (!p) return;
    const Mat4 clipSpace = Mat4::identity();
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, clipSpace.m);
    const Color white{1, 1, 1, 1};
    const WorldVertex triangle[] = {{kWarmCorners[0], white, {0, 0}}, {kWarmCorners[1], white, {0, 1}},
                                    {kWarmCorners[2], white, {1, 0}}};
    uploadStream(worldVbo, triangle, sizeof triangle, worldCapacity);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(worldVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Needs the context current, since it deletes GL objects. Ends in forget(), so a second call finds
// only zero names and deletes none of the arrays and buffers again.
void Renderer::Impl::destroyObjects() {
    programs.destroy();
    meshes.destroy();
    textures.destroy();
    for (GLuint* vao : {&skyVao, &worldVao, &uiVao})
        if (*vao) glDeleteVertexArrays(1, vao);
    for (GLuint* vbo : {&worldVbo, &uiVbo, &instanceVbo})
        if (*vbo) glDeleteBuffers(1, vbo);
    forget();
}

void Renderer::Impl::forget() {
    programs.forget();
    meshes.forget();
    textures.forget();
    skyVao = worldVao = worldVbo = uiVao = uiVbo = instanceVbo = 0;
    worldCapacity = uiCapacity = instanceCapacity = 0;
    warmed = 0;
    ready = false;
}

GLuint Renderer::Impl::texture(const Image* image) {
    if (!image) return 0;
    settlePixels(*image);
    GLuint t = textures.use(*image, frame);
    if (!t && !loggedBadImage) {
        loggedBadImage = true;
        log.write("RENDER", "an image with " + std::to_string(image->rgba.size()) + " bytes for " +
                                std::to_string(image->width) + " x " + std::to_string(image->height) +
                                " pixels cannot be a texture; drawn without it");
    }
    return t;
}

// Splits the visible meshes into the opaque and overlay lists. view and frustum must be this
// frame's, and each renderer in scene.meshes must have a mesh, since it is dereferenced unchecked.
void Renderer::Impl::collectMeshes() {
    opaque.clear();
    overlays.clear();
    for (const MeshRenderer* r : scene.meshes) {
        const Mesh& mesh = *r->mesh();
        if (mesh.vertexCount() == 0 || mesh.triangleCount() == 0) continue;
        // Bad indices would read past the vertex data, so the whole mesh is left out. The message
        // names only the first such object.
        if (!mesh.indicesValid()) {
            if (!loggedBadMesh) {
                loggedBadMesh = true;
                log.write("RENDER", "mesh of \"" + r->object().name() +
                                        "\" has triangle indices beyond its vertices; not drawn");
            }
            continue;
        }
        Mat4 modelView = view * r->transform().localToWorld();
        // The frustum planes are in view space, so the bounds are taken there too; the same box
        // then supplies the distances for sorting and fog.
        const ViewBox box = ViewBox::of(mesh.bounds(), modelView);
        if (!box.inside(frustum, 6)) continue;
        const Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : &fallbackMaterial;
        // Applies to transparent materials only: an opaque one with alpha 0 is still drawn.
        if (m->transparent && m->color.a <= 0) continue;  // fully see-through: nothing to draw
        MeshDraw d{&mesh, m, modelView, 0, box.nearestDistance(), box.farthestDistance(), box.diagonal()};
        if (m->transparent) {
            OverlayDraw o;
            // Blended meshes sort by their centre, like the other overlays by their position, and
            // not by the nearest point used for opaque ones.
            d.depth = box.center.z;
            o.mesh = d;
            o.depth = d.depth;
            overlays.push_back(o);
        } else {
            // The nearest point of a sphere around the box: a large mesh goes before the smaller
            // ones on and beside it, so where their faces lie flush the smaller one shows.
            d.depth = box.center.z - length(mesh.bounds().extents) * maxAxisScale(modelView);
            if (r->backdrop) d.depth += kBackdropDepth;
            opaque.push_back(d);
        }
    }
    // Front to back, backdrops last: hidden fragments fail the depth test before shading.
    std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
}

// A counting sort in three passes: count each group's members, turn the counts into offsets, then
// place the members. Draws A B A C give groups A, B, C with first 0, 2, 3 and members 0 2 1 3.
// Since opaque is already sorted, the groups come out in the order of their nearest members.
void Renderer::Impl::groupOpaque() {
    groups.clear();
    groupOf.resize(opaque.size());
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const MeshDraw& d = opaque[i];
        int found = -1;
        // Few distinct looks per frame: a linear search beats hashing here and allocates nothing.
        for (std::size_t g = 0; g < groups.size() && found < 0; ++g) {
            // Reads first as an index into opaque, which holds only during this pass; the next one
            // overwrites it with an offset into members.
            const MeshDraw& lead = opaque[static_cast<std::size_t>(groups[g].first)];
            if (lead.mesh == d.mesh && sameLook(*lead.material, *d.material)) found = static_cast<int>(g);
        }
        if (found < 0) {
            found = static_cast<int>(groups.size());
            groups.push_back({static_cast<int>(i), 0, 0});  // first holds the lead draw for now
        }
        ++groups[static_cast<std::size_t>(found)].count;
        groupOf[i] = found;
    }
    // Lay the members out group after group, each group's in front-to-back order.
    int next = 0, instance = 0;
    for (OpaqueGroup& g : groups) {
        g.first = next;
        next += g.count;
        // Only shared groups take up instance slots; a single draw sends its matrices as uniforms.
        if (g.count > 1) {
            g.instance = instance;
            instance += g.count;
        }
        // The count restarts at 0 and serves as the fill position in the next loop, which brings
        // it back to the same number.
        g.count = 0;
    }
    members.resize(opaque.size());
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        OpaqueGroup& g = groups[static_cast<std::size_t>(groupOf[i])];
        members[static_cast<std::size_t>(g.first + g.count++)] = static_cast<int>(i);
    }
    // Empty when no two draws share a look, and drawOpaque() then skips the upload.
    instanceData.resize(static_cast<std::size_t>(instance) * gl::kInstanceFloats);
    for (const OpaqueGroup& g : groups) {
        if (g.count < 2) continue;
        for (int k = 0; k < g.count; ++k) {
            const MeshDraw& d = opaque[static_cast<std::size_t>(members[static_cast<std::size_t>(g.first + k)])];
            // One instance is 16 floats of modelView followed by 9 of the normal matrix.
            // drawInstanced() points its attributes at these same offsets, so both must change
            // together.
            float* out = &instanceData[static_cast<std::size_t>(g.instance + k) * gl::kInstanceFloats];
            std::copy(d.modelView.m, d.modelView.m + 16, out);
            normalMatrix(d.modelView, out + 16);
        }
    }
}

void Renderer::Impl::drawOpaque() {
    groupOpaque();
    // One upload covers all groups and has to come before the first instanced draw, because each
    // group reads its own section of the buffer.
    if (!instanceData.empty())
        uploadStream(instanceVbo, instanceData.data(), instanceData.size() * sizeof(float), instanceCapacity);
    for (const OpaqueGroup& g : groups) {
        if (g.count == 1)
            drawMesh(opaque[static_cast<std::size_t>(members[static_cast<std::size_t>(g.first)])], false);
        else
            drawInstanced(g);
    }
}

void Renderer::Impl::drawInstanced(const OpaqueGroup& g) {
    const MeshDraw& lead = opaque[static_cast<std::size_t>(members[static_cast<std::size_t>(g.first)])];
    const Material& m = *lead.material;
    const gl::GpuMeshCache::Entry* e = meshes.use(*lead.mesh, frame, false);
    if (!e) return;
    GLuint tex = texture(m.texture.get());
    // The copies' distances and scales together decide their fog.
    MeshDraw all = lead;
    float scale = 0;
    for (int k = 0; k < g.count; ++k) {
        const MeshDraw& d = opaque[static_cast<std::size_t>(members[static_cast<std::size_t>(g.first + k)])];
        all.nearest = std::min(all.nearest, d.nearest);
        all.farthest = std::max(all.farthest, d.farthest);
        all.reach = std::max(all.reach, d.reach);
        scale = std::max(scale, maxAxisScale(d.modelView));
    }
    unsigned features = (m.unlit() ? 0u : unsigned{gl::kLit}) | (tex ? unsigned{gl::kTextured} : 0u) |
                        fogFeature(all, std::min(e->longestEdge * scale, all.reach), tex != 0) |
                        unsigned{gl::kInstanced};
    const gl::MeshProgram* program = useMeshProgram(features);
    if (!program) return;
    const gl::MeshProgram& p = *program;
    instanceAttributes(instanceVbo, static_cast<std::size_t>(g.instance));
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    Color em = m.emission() ? m.emissionColor : Color{0, 0, 0, 0};
    glUniform3f(p.emission, em.r, em.g, em.b);
    glUniform1f(p.opaque, 1.0f);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, e->vertexCount, g.count);
    // The mesh's single draws read no instance attributes.
    for (GLuint a = gl::kInstanceModelView; a < gl::kInstanceNormal + 3; ++a) glDisableVertexAttribArray(a);
    ++stats.drawCalls;
    stats.triangles += e->vertexCount / 3 * g.count;
}

// The flag is shared by mesh and world programs, so only the first failure of any of them is
// logged.
void Renderer::Impl::programFailed(const std::string& error) {
    if (loggedBadProgram) return;
    loggedBadProgram = true;
    log.write("RENDER", error + "; what needs it is not drawn");
}

// Callers may set per-draw uniforms right after this, since the program is bound even when its
// frame uniforms were set earlier.
const gl::MeshProgram* Renderer::Impl::useMeshProgram(unsigned features) {
    std::string error;
    const gl::MeshProgram* program = programs.mesh(features, error);
    if (!program) {
        programFailed(error);
        return nullptr;
    }
    const gl::MeshProgram& p = *program;
    if (currentProgram != p.id) glUseProgram(currentProgram = p.id);
    // Uniform values stay with their program across switches, so once per frame is enough. This
    // test must follow the binding above, not precede it.
    if (meshUniformsSet & (std::uint64_t{1} << features)) return &p;
    meshUniformsSet |= std::uint64_t{1} << features;
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projection.m);
    const RenderEnvironment& env = scene.environment;
    if (features & gl::kLit) {
        glUniform3f(p.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
        // Unused slots stay zero, so a missing light adds black. The arrays hold two lights of
        // three floats, so lightCount must not exceed 2.
        float directions[6] = {}, colors[6] = {};
        for (int i = 0; i < scene.lightCount; ++i) {
            const DirectionalLight& l = *scene.lights[i];
            // Towards the light, in view space.
            Vec3 d = normalized(transformVector(view, -l.direction()));
            directions[i * 3] = d.x;
            directions[i * 3 + 1] = d.y;
            directions[i * 3 + 2] = d.z;
            colors[i * 3] = l.color.r * l.intensity;
            colors[i * 3 + 1] = l.color.g * l.intensity;
            colors[i * 3 + 2] = l.color.b * l.intensity;
        }
        glUniform3fv(p.lightDirection, 2, directions);
        glUniform3fv(p.lightColor, 2, colors);
    }
    if (features & (gl::kFogged | gl::kVertexFog)) {
        float ramp[2];
        fogRamp(env, ramp);
        glUniform3f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
        glUniform2fv(p.fog, 1, ramp);
    }
    return &p;
}

// Picks the cheapest fog that still looks right: none, computed at the corners, or computed per
// pixel. With fog from 60 to 400, a mesh no farther than 60 needs none.
unsigned Renderer::Impl::fogFeature(const MeshDraw& d, float longestEdge, bool textured) const {
    const RenderEnvironment& env = scene.environment;
    if (!env.fog) return 0;
    const bool ramp = env.fogEnd > env.fogStart;
    if (ramp && d.farthest <= env.fogStart) return 0;  // every pixel nearer than the fog's start
    if (textured || !ramp) return gl::kFogged;          // fog after the texture; a hard edge
    // How far the corners' fog, interpolated across a triangle, can stray from the fog per pixel
    // (fog amounts, 0 to 1). Three bounds, the smallest holds:
    //  - it stays within the fog of the mesh's nearest and farthest points;
    //  - where a triangle crosses the fog's start or end, the clamp costs edge / (4 width);
    //  - interpolated distance overshoots the true one by edge^2 / (8 distance), and only pixels
    //    farther than start - edge can reach the fog at all.
    const float width = env.fogEnd - env.fogStart;
    // From 100 to 104 with a width of 340 this is 4 / 340 = 0.012, within the tolerance whatever
    // the edges. A mesh wholly beyond fogEnd gives a negative range and also passes, being one
    // flat fog colour.
    const float range = (std::min(d.farthest, env.fogEnd) - std::max(d.nearest, env.fogStart)) / width;
    // With a width of 340, an edge of 2 costs 2 / 1360 = 0.0015, and an edge of 30 costs 0.022,
    // which is already too much.
    const float clampError = longestEdge / (4 * width);
    const float nearestFogged = std::max(d.nearest, env.fogStart - longestEdge);
    // When the edge could reach back to the camera the estimate has no limit, so it becomes 1, a
    // full fog amount, and only a small range can still allow fog at the corners.
    const float bendError = nearestFogged > 0 ? longestEdge * longestEdge / (8 * nearestFogged * width) : 1.0f;
    constexpr float kTolerance = 0.015f;  // under 4 steps of 255 where the fog's colour is farthest from the surface's
    return std::min(range, clampError + bendError) <= kTolerance ? gl::kVertexFog : gl::kFogged;
}

// Draws one mesh for both the opaque and the blended pass. blended changes only a uniform: the
// caller must set blending and depth writes beforehand. A missing GPU copy or program skips the
// draw without stopping the frame.
void Renderer::Impl::drawMesh(const MeshDraw& d, bool blended) {
    const Material& m = *d.material;
    const bool waves = m.waves.on;
    // Waves need their own GPU form of the mesh, so the flag is part of the request. The call also
    // has to leave that mesh's vertex array bound for the draw below.
    const gl::GpuMeshCache::Entry* e = meshes.use(*d.mesh, frame, waves);
    if (!e) return;
    GLuint tex = texture(m.texture.get());
    const float edge = std::min(e->longestEdge * maxAxisScale(d.modelView), d.reach);
    unsigned features = (m.unlit() ? 0u : unsigned{gl::kLit}) | (tex ? unsigned{gl::kTextured} : 0u) |
                        fogFeature(d, edge, tex != 0) | (waves ? unsigned{gl::kWaves} : 0u);
    const gl::MeshProgram* program = useMeshProgram(features);
    if (!program) return;
    const gl::MeshProgram& p = *program;
    glUniformMatrix4fv(p.modelView, 1, GL_FALSE, d.modelView.m);
    // Unlit programs use no normals, so the matrix inverse is spared.
    if (features & gl::kLit) {
        float normals[9];
        normalMatrix(d.modelView, normals);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normals);
    }
    if (waves) {
        const Waves& w = m.waves;
        // The second value is radians per unit of distance: a wave length of 4 gives 1.57. A
        // length of 0 gives 0 instead of a division by zero.
        glUniform4f(p.wave, w.height, w.length != 0 ? 6.2831855f / w.length : 0.0f, w.length,
                    waveTimePhase(w, w.time));
        glUniform3f(p.waveOrigin, w.origin.x, w.origin.y, w.origin.z);
    }
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    Color em = m.emission() ? m.emissionColor : Color{0, 0, 0, 0};
    glUniform3f(p.emission, em.r, em.g, em.b);
    glUniform1f(p.opaque, blended ? 0.0f : 1.0f);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, e->vertexCount);
    ++stats.drawCalls;
    stats.triangles += e->vertexCount / 3;
}

void Renderer::Impl::drawSky(const Camera& camera) {
    // At the far plane after the opaque pass, so covered pixels are never shaded.
    glUseProgram(currentProgram = programs.sky.id);
    glUniform4f(programs.sky.top, camera.skyTop.r, camera.skyTop.g, camera.skyTop.b, 1);
    glUniform4f(programs.sky.bottom, camera.skyBottom.r, camera.skyBottom.g, camera.skyBottom.b, 1);
    glDisable(GL_CULL_FACE);
    // The sky must not write depth. Writes stay off through the overlays, and render() turns them
    // on again.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Appends the item's triangles to worldVertices and notes their range. Must be called in drawing
// order, because drawOverlays() merges neighbours on the strength of their ranges being adjacent.
void Renderer::Impl::buildOverlay(OverlayDraw& d, Vec3 cameraPos, Vec3 cameraRight, Vec3 cameraUp) {
    d.first = static_cast<int>(worldVertices.size());
    switch (d.item->renderKind()) {
        case RenderKind::Particles: {
            auto& p = static_cast<const ParticleSystem&>(*d.item);
            p.buildQuads(cameraRight, cameraUp, worldVertices);
            d.texture = p.texture.get();
            // A texture takes precedence over the round setting.
            d.mode = d.texture ? gl::kWorldTextured : p.round ? gl::kWorldDisc : gl::kWorldPlain;
            break;
        }
        case RenderKind::Trail:
            // Trails keep the default plain mode without a texture, coloured by their vertices
            // alone.
            static_cast<const TrailRenderer&>(*d.item).buildStrip(cameraPos, worldVertices);
            break;
        case RenderKind::Text: {
            auto& t = static_cast<const TextMesh&>(*d.item);
            const Font* font = t.resolveFont();
            if (!font) {
                if (!loggedNoFont) {
                    loggedNoFont = true;
                    log.write("RENDER", "3D text on \"" + t.object().name() + "\" has no font; not drawn");
                }
                // Nothing has been appended yet, so the count below becomes 0 and the text is
                // skipped.
                break;
            }
            t.buildQuads(worldVertices);
            d.texture = &font->atlas();
            d.mode = gl::kWorldTextured;
            break;
        }
        case RenderKind::Sprite: {
            auto& s = static_cast<const SpriteRenderer&>(*d.item);
            s.buildQuad(worldVertices);
            d.texture = s.sprite.get();
            d.mode = gl::kWorldTextured;
            break;
        }
        default:
            break;
    }
    d.count = static_cast<int>(worldVertices.size()) - d.first;
}

void Renderer::Impl::drawOverlays(const Camera& camera) {
    for (const RenderItem* item : scene.overlays) {
        OverlayDraw d;
        d.item = item;
        d.depth = transformPoint(view, componentOf(*item).transform().position()).z;
        overlays.push_back(d);
    }
    if (overlays.empty()) return;
    // Back to front.
    std::sort(overlays.begin(), overlays.end(),
              [](const OverlayDraw& a, const OverlayDraw& b) { return a.depth > b.depth; });

    const Transform& ct = camera.transform();
    Vec3 camPos = ct.position(), camRight = ct.right(), camUp = ct.up();
    worldVertices.clear();
    for (OverlayDraw& d : overlays)
        if (d.item) buildOverlay(d, camPos, camRight, camUp);
    uploadStream(worldVbo, worldVertices.data(), worldVertices.size() * sizeof(WorldVertex), worldCapacity);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    bool worldVaoBound = false;
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        const OverlayDraw& d = overlays[i];
        if (!d.item) {
            drawMesh(d.mesh, true);
            worldVaoBound = false;
            continue;
        }
        if (d.count <= 0) continue;
        GLuint tex = 0;
        if (d.texture && !(tex = texture(d.texture))) continue;
        // Items next in the order with the same picture and mode lie next in the vertex stream
        // too: one draw covers them all.
        int count = d.count;
        while (i + 1 < overlays.size()) {
            const OverlayDraw& next = overlays[i + 1];
            if (!next.item || (next.count > 0 && (next.texture != d.texture || next.mode != d.mode))) break;
            count += next.count;
            ++i;
        }
        if (!useWorldProgram(d.mode, scene.environment.fog)) continue;
        if (!worldVaoBound) {
            glBindVertexArray(worldVao);
            glDisable(GL_CULL_FACE);
            worldVaoBound = true;
        }
        glDrawArrays(GL_TRIANGLES, d.first, count);
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }
    glDisable(GL_BLEND);
}

const gl::WorldProgram* Renderer::Impl::useWorldProgram(int mode, bool fog) {
    const RenderEnvironment& env = scene.environment;
    const int fogged = fog ? 1 : 0;
    std::string error;
    const gl::WorldProgram* program = programs.world(mode, fog, error);
    if (!program) {
        programFailed(error);
        return nullptr;
    }
    const gl::WorldProgram& p = *program;
    if (currentProgram != p.id) glUseProgram(currentProgram = p.id);
    const unsigned bit = 1u << (mode * 2 + fogged);
    if (worldUniformsSet & bit) return &p;
    worldUniformsSet |= bit;
    const Mat4 viewProjection = projection * view;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    if (fogged) {
        float ramp[2];
        fogRamp(env, ramp);
        glUniformMatrix4fv(p.view, 1, GL_FALSE, view.m);
        glUniform3f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
        glUniform2fv(p.fog, 1, ramp);
    }
    return &p;
}

void Renderer::Impl::drawUi(const UiDrawList& ui, int width, int height) {
    uiVertices.clear();
    uiBatches.clear();
    for (const UiQuad& q : ui.quads) {
        bool clipped = q.clipX0 <= q.clipX1;
        if (clipped && (q.clipX0 == q.clipX1 || q.clipY0 >= q.clipY1)) continue;  // clipped away entirely
        UiBatch* b = uiBatches.empty() ? nullptr : &uiBatches.back();
        bool sameClip = b && b->clipped == clipped &&
                        (!clipped || (b->clip[0] == q.clipX0 && b->clip[1] == q.clipY0 && b->clip[2] == q.clipX1 &&
                                      b->clip[3] == q.clipY1));
        if (!b || b->texture != q.texture || !sameClip) {
            uiBatches.push_back({static_cast<int>(uiVertices.size()), 0, q.texture, clipped,
                                 {q.clipX0, q.clipY0, q.clipX1, q.clipY1}});
            b = &uiBatches.back();
        }
        WorldVertex tl{{q.x0, q.y0, 0}, q.color, {q.u0, q.v0}}, tr{{q.x1, q.y0, 0}, q.color, {q.u1, q.v0}};
        WorldVertex br{{q.x1, q.y1, 0}, q.color, {q.u1, q.v1}}, bl{{q.x0, q.y1, 0}, q.color, {q.u0, q.v1}};
        uiVertices.insert(uiVertices.end(), {tl, tr, br, tl, br, bl});
        b->count += 6;
    }
    if (uiVertices.empty()) return;
    uploadStream(uiVbo, uiVertices.data(), uiVertices.size() * sizeof(WorldVertex), uiCapacity);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const gl::UiProgram& p : programs.ui) {
        glUseProgram(p.id);
        glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
    }
    currentProgram = 0;
    glBindVertexArray(uiVao);
    for (const UiBatch& b : uiBatches) {
        if (b.clipped) {
            // Screen pixels from the top; GL counts rows from the bottom.
            int x0 = std::clamp(static_cast<int>(std::floor(b.clip[0])), 0, width);
            int x1 = std::clamp(static_cast<int>(std::ceil(b.clip[2])), 0, width);
            int y0 = std::clamp(static_cast<int>(std::floor(b.clip[1])), 0, height);
            int y1 = std::clamp(static_cast<int>(std::ceil(b.clip[3])), 0, height);
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(originX + x0, originY + height - y1, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GLuint tex = texture(b.texture);
        const GLuint program = programs.ui[tex ? 1 : 0].id;
        if (currentProgram != program) glUseProgram(currentProgram = program);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}


void Renderer::Impl::render(Engine& engine, int width, int height, const UiDrawList* ui) {
    stats = {};
    if (!ready || width <= 0 || height <= 0) return;
    const UploadCount uploads(*this);
    ++frame;
    scene.gather(engine);
    meshUniformsSet = worldUniformsSet = 0;
    currentProgram = 0;

    // The host's viewport places the game in the bound framebuffer (a window with bars).
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    originX = viewport[0];
    originY = viewport[1];
    glViewport(originX, originY, width, height);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the world's front faces wind clockwise as seen
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    // Not at the first frames: they wait for nothing they do not draw. The clear below covers it.
    if (frame > 2 && scene.meshes.empty()) {
        warmNextCase();
        meshUniformsSet = worldUniformsSet = 0;
        currentProgram = 0;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(originX, originY, width, height);
    const Camera* camera = scene.camera;
    Color clear = camera ? camera->skyBottom : Color{0, 0, 0, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);  // draws keep to the viewport

    if (camera) {
        look(*camera, width, height);
        collectMeshes();
        // Meshes without colours or uvs read these constants.
        glVertexAttrib4f(1, 1, 1, 1, 1);
        glVertexAttrib2f(2, 0, 0);
        drawOpaque();
        drawSky(*camera);
        drawOverlays(*camera);
        glDepthMask(GL_TRUE);
    }
    if (ui) drawUi(*ui, width, height);
    glBindVertexArray(0);
    // The usual mesh case compiles once the first frame is shown (unless that frame drew with it):
    // the first frame waits only for the programs it draws with.
    if (frame == 2) {
        std::string error;
        if (!programs.mesh(gl::kLit | gl::kFogged, error)) programFailed(error);
    }
    glUseProgram(0);

    if (frame % kEvictEvery == 0) {
        meshes.evict(frame, kMaxUnusedFrames);
        textures.evict(frame, kMaxUnusedFrames);
    }
    GLenum err = glGetError();
    if (err != GL_NO_ERROR && err != loggedError) {
        loggedError = err;
        char text[48];
        std::snprintf(text, sizeof text, "GL error 0x%04x during a frame", err);
        log.write("RENDER", text);
    }
}

void Renderer::Impl::look(const Camera& camera, int width, int height) {
    view = camera.viewMatrix();
    projection = camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    frustumPlanes(projection, frustum);
}

void Renderer::Impl::prepare(Engine& engine, int width, int height, const UiDrawList* ui) {
    stats = {};
    if (!ready || width <= 0 || height <= 0) return;
    const UploadCount uploads(*this);
    scene.gather(engine);
    if (const Camera* camera = scene.camera) {
        look(*camera, width, height);
        collectMeshes();
        for (const MeshDraw& d : opaque) {
            meshes.use(*d.mesh, frame, d.material->waves.on);
            texture(d.material->texture.get());
        }
        for (const OverlayDraw& o : overlays) {
            meshes.use(*o.mesh.mesh, frame, o.mesh.material->waves.on);
            texture(o.mesh.material->texture.get());
        }
        const Transform& ct = camera->transform();
        worldVertices.clear();
        for (const RenderItem* item : scene.overlays) {
            OverlayDraw d;
            d.item = item;
            buildOverlay(d, ct.position(), ct.right(), ct.up());
            texture(d.texture);
        }
    }
    if (ui)
        for (const UiQuad& q : ui->quads) texture(q.texture);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Renderer::Renderer(Log& log) : impl_(std::make_unique<Impl>(log)) {}
Renderer::~Renderer() = default;
bool Renderer::init(std::string& error) { return impl_->init(error); }
void Renderer::render(Engine& engine, int width, int height, const UiDrawList* ui) {
    impl_->render(engine, width, height, ui);
}
void Renderer::prepare(Engine& engine, int width, int height, const UiDrawList* ui) {
    impl_->prepare(engine, width, height, ui);
}
void Renderer::contextLost() { impl_->forget(); }
void Renderer::shutdown() {
    if (impl_->ready) impl_->destroyObjects();
}
bool Renderer::ready() const { return impl_->ready; }
Renderer::Stats Renderer::lastFrame() const { return impl_->stats; }

} // namespace rr
