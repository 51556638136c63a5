#include "game/scenery/LowPolyWater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace rr {

namespace {

// Single precision on purpose: the waves are defined with these constants.
constexpr float kPiF = 3.1415927f;
constexpr float kTwoPiF = 6.2831855f;

} // namespace

void LowPolyWater::onWake() { meshFilter = object().getComponent<MeshRenderer>(); }

void LowPolyWater::onStart() {
    CreateMeshLowPoly(meshFilter);
    startRoutine("lowplyDone", lowplyDone());
}

MeshRenderer* LowPolyWater::CreateMeshLowPoly(MeshRenderer* filter) {
    if (!filter || !filter->mesh()) return filter;
    // A copy of its own: the scene art may share the original with other objects and scene loads.
    mesh = std::make_shared<Mesh>(*filter->mesh());
    const std::vector<Vec3>& shared = mesh->vertices();
    std::vector<std::uint32_t> triangles = mesh->triangles();
    std::vector<Vec3> unshared;
    unshared.reserve(triangles.size());
    points_ = shared;
    points_.push_back(Vec3{});  // stands in for a corner whose index was out of range
    pointHeights_.assign(points_.size(), 0.0f);
    cornerPoint_.assign(triangles.size(), 0);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const std::uint32_t index = triangles[i];
        const bool known = index < shared.size();
        unshared.push_back(known ? shared[index] : Vec3{});
        cornerPoint_[i] = known ? index : static_cast<std::uint32_t>(shared.size());
        triangles[i] = static_cast<std::uint32_t>(i);
    }
    // The old colours and uvs no longer match the vertices; the material colours the sea.
    mesh->clear();
    mesh->setVertices(unshared);
    mesh->setTriangles(triangles);
    mesh->recalculateBounds();
    // The waves never leave the flat sheet by more than their height.
    Bounds box = mesh->bounds();
    box.extents.y += std::abs(waveHeight);
    mesh->setBounds(box);
    mesh->recalculateNormals();
    mesh->markDynamic();
    vertices = mesh->vertices();
    filter->setMesh(mesh);
    return filter;
}

float LowPolyWater::heightAt(float x, float z, double t) const {
    const float dx = x - waveOriginPosition.x, dz = z - waveOriginPosition.z, dy = waveOriginPosition.y;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float phase = waveLength != 0 ? std::fmod(d, waveLength) / waveLength : 0.0f;
    const float time = static_cast<float>(t);
    return waveHeight * std::sin(phase * kTwoPiF + waveFrequency * (time * kPiF * 2));
}

void LowPolyWater::GenerateWaves() {
    if (!mesh) return;
    const double t = engine().time();
    for (std::size_t p = 0; p < points_.size(); ++p) pointHeights_[p] = heightAt(points_[p].x, points_[p].z, t);
    const std::size_t n = std::min(vertices.size(), cornerPoint_.size());
    for (std::size_t i = 0; i < n; ++i) vertices[i].y = pointHeights_[cornerPoint_[i]];
    // Same size as before: the mesh reuses its storage.
    mesh->setVerticesWithinBounds(vertices);
    mesh->recalculateFlatNormals();
    mesh->markDynamic();
}

Routine LowPolyWater::lowplyDone() {
    for (;;) {
        GenerateWaves();
        co_await endOfFrame();
    }
}

} // namespace rr
