#include "game/scenery/GenerateTerrain.h"

#include <cstdint>

#include "engine/base/Noise.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace rr {

std::shared_ptr<Mesh> GenerateTerrain::makeGrid() {
    std::vector<Vec3> v;
    std::vector<std::uint32_t> t;
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) v.push_back({static_cast<float>(x), static_cast<float>(y), 0});
    for (int y = 0; y + 1 < kGridSize; ++y)
        for (int x = 0; x + 1 < kGridSize; ++x) {
            const auto a = static_cast<std::uint32_t>(y * kGridSize + x), b = a + 1;
            const auto c = a + kGridSize, d = c + 1;
            t.insert(t.end(), {a, b, c, b, d, c});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices(v);
    mesh->setTriangles(t);
    mesh->recalculateNormals();
    mesh->markDynamic();
    return mesh;
}

void GenerateTerrain::MyMethod() {
    if (!mesh) {
        auto* r = object().getComponent<MeshRenderer>();
        if (!r || !r->mesh()) return;
        mesh = r->mesh();
    }
    vertices.assign(mesh->vertices().begin(), mesh->vertices().end());
    counter = 0;
    zLevel = 0;
    for (int row = 0; row < kGridSize; ++row) {
        for (int k = 0; k < kGridSize && counter < static_cast<int>(vertices.size()); ++k) {
            CalculationMethod(counter, zLevel);
            ++counter;
        }
        ++zLevel;
    }
    mesh->setVertices(vertices);
    mesh->recalculateBounds();
    // No normals: the renderer lights every triangle by its own face.
    if (!useCollider) return;
    auto* collider = object().getComponent<MeshCollider>();
    if (!collider) collider = object().addComponent<MeshCollider>();
    collider->setMesh({}, {});
    collider->setMesh(mesh->vertices(), mesh->triangles());
}

void GenerateTerrain::CalculationMethod(int i, int minusZ) {
    if (i < 0 || i >= static_cast<int>(vertices.size())) return;
    const Vec3 p = transform().position();
    Vec3& v = vertices[static_cast<std::size_t>(i)];
    float u = (v.x + p.x) / detailScale, w = (v.y + p.y) / detailScale;
    if (waves) {
        const float roll = static_cast<float>(engine().time()) / wavesSpeed;
        u += roll;
        w += roll;
    }
    v.z = perlinNoise(u, w) * heightScale - static_cast<float>(minusZ);
}

} // namespace rr
