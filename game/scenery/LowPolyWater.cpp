#include "game/scenery/LowPolyWater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace rr {

void LowPolyWater::onWake() { meshFilter = object().getComponent<MeshRenderer>(); }

void LowPolyWater::onStart() {
    createMesh(meshFilter);
    startRoutine("lowplyDone", lowplyDone());
}

MeshRenderer* LowPolyWater::createMesh(MeshRenderer* filter) {
    if (!filter || !filter->mesh()) return filter;
    meshFilter = filter;
    // A copy of its own: the scene art may share the original with other objects and scene loads.
    mesh = std::make_shared<Mesh>(*filter->mesh());
    const std::vector<Vec3>& shared = mesh->vertices();
    std::vector<std::uint32_t> triangles = mesh->triangles();
    std::vector<Vec3> unshared;
    unshared.reserve(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const std::uint32_t index = triangles[i];
        unshared.push_back(index < shared.size() ? shared[index] : Vec3{});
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
    vertices = mesh->vertices();
    filter->setMesh(mesh);
    // Its own material (the scene may share the original), which carries the waves to the GPU.
    filter->material().waves = shape();
    filter->material().waves.on = true;
    return filter;
}

Waves LowPolyWater::shape() const {
    Waves w;
    w.height = waveHeight;
    w.frequency = waveFrequency;
    w.length = waveLength;
    w.origin = waveOriginPosition;
    return w;
}

float LowPolyWater::heightAt(float x, float z, double t) const { return waveHeightAt(shape(), x, z, t); }

Waves LowPolyWater::shownWaves() const {
    if (!mesh || !meshFilter || meshFilter->mesh() != mesh || !meshFilter->sharedMaterial()) return Waves{};
    return meshFilter->sharedMaterial()->waves;
}

void LowPolyWater::generateWaves() {
    if (!mesh || !meshFilter || meshFilter->mesh() != mesh) return;
    Waves w = shape();
    w.on = true;
    w.time = engine().time();
    meshFilter->material().waves = w;
}

Routine LowPolyWater::lowplyDone() {
    for (;;) {
        generateWaves();
        co_await endOfFrame();
    }
}

} // namespace rr
