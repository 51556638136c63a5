/*
 * Flattens the engine's current frame into a plain list of coloured world-space triangles plus its
 * lighting. FrameScene picks the camera, lights and meshes; each opaque mesh is then expanded from
 * shared indices into three separate vertices a triangle. Transforms and material colours are
 * applied here on the CPU, so the floor needs one draw and no per-object state.
 */
#include "bench/support/SceneTriangles.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FrameScene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace rr::bench {

namespace {

// Uses only the upper 3x3 part, so translation cannot bend a direction, and restores unit length
// after scaling.
Vec3 worldDirection(const Mat4& m, Vec3 d) {
    return normalized(Vec3{m.at(0, 0) * d.x + m.at(0, 1) * d.y + m.at(0, 2) * d.z,
                       m.at(1, 0) * d.x + m.at(1, 1) * d.y + m.at(1, 2) * d.z,
                       m.at(2, 0) * d.x + m.at(2, 1) * d.y + m.at(2, 2) * d.z});
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

SceneTriangles gatherSceneTriangles(const Engine& engine, int width, int height) {
    SceneTriangles out;
    FrameScene scene;
    scene.gather(engine);
    if (scene.camera) {
        out.hasCamera = true;
        const Camera& c = *scene.camera;
        // The casts matter: 1080 / 1920 in integers is 0, not 0.5625.
        out.lighting.viewProjection =
            c.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * c.viewMatrix();
        out.lighting.clear = c.skyBottom;
    }
    out.lighting.ambient = scene.environment.ambient;
    // The first light defaults to white, so both slots go black before the scene's own lights are
    // copied in.
    for (int i = 0; i < 2; ++i) out.lighting.lightColor[i] = {0, 0, 0, 1};
    for (int i = 0; i < scene.lightCount; ++i) {
        const DirectionalLight& l = *scene.lights[i];
        out.lighting.lightDirection[i] = l.direction();
        out.lighting.lightColor[i] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
    }
    for (const MeshRenderer* r : scene.meshes) {
        const Mesh& mesh = *r->mesh();
        // The floor draws the opaque world only, as the renderer's first pass does.
        if (!mesh.indicesValid() || (r->sharedMaterial() && r->sharedMaterial()->transparent)) continue;
        const Mat4 model = r->transform().localToWorld();
        const Color base = r->sharedMaterial() ? r->sharedMaterial()->color : Color{1, 1, 1, 1};
        // A mesh without one normal per vertex is shaded flat, with its face normal at all three
        // corners.
        const bool smooth = mesh.normals().size() == mesh.vertexCount();
        const auto& v = mesh.vertices();
        const auto& t = mesh.triangles();
        // A trailing incomplete triangle is skipped: 7 indices yield starts 0 and 3.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            Vec3 p[3] = {transformPoint(model, v[t[i]]), transformPoint(model, v[t[i + 1]]),
                         transformPoint(model, v[t[i + 2]])};
            const Vec3 face = normalized(cross(p[1] - p[0], p[2] - p[0]));
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = t[i + k];
                const Vec3 n = smooth ? worldDirection(model, mesh.normals()[index]) : face;
                const Color color = mesh.hasColors() ? times(base, mesh.colors()[index]) : base;
                out.vertices.push_back({p[k], n, color});
            }
        }
    }
    return out;
}

} // namespace rr::bench
