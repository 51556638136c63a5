/*
 * Builds a flat square grid mesh and shapes it into terrain by writing noise into each vertex's
 * local z. A recompute takes the mesh from the object's renderer if none is set, reshapes a copy
 * of the vertices row by row, writes them back and, if wanted, refreshes the collider. The new
 * height does not depend on the old z, so repeated recomputes do not add up.
 */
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
            // a and b are neighbours along x, c and d the same pair one row up. Both triangles
            // wind the same way, so their normals agree on a flat grid.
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

void GenerateTerrain::recompute() {
    if (!mesh) {
        auto* r = object().getComponent<MeshRenderer>();
        if (!r || !r->mesh()) return;
        mesh = r->mesh();
    }
    vertices.assign(mesh->vertices().begin(), mesh->vertices().end());
    counter = 0;
    zLevel = 0;
    const Vec3 origin = transform().position();
    const float roll = this->roll();
    for (int row = 0; row < kGridSize; ++row) {
        // The second condition keeps a mesh with fewer vertices than the grid within bounds;
        // surplus vertices of a larger mesh keep their positions.
        for (int k = 0; k < kGridSize && counter < static_cast<int>(vertices.size()); ++k) {
            Vec3& v = vertices[static_cast<std::size_t>(counter)];
            v.z = height(v, origin, roll, zLevel);
            ++counter;
        }
        // Every row sinks one unit further than the one before, so row 3 lies 3 units lower and
        // the terrain slopes down along y.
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

// A larger wavesSpeed makes the waves slower: after 6 s, a value of 3 shifts the noise by 2.
float GenerateTerrain::roll() const { return waves ? static_cast<float>(engine().time()) / wavesSpeed : 0.0f; }

float GenerateTerrain::height(Vec3 v, Vec3 origin, float roll, int minusZ) const {
    // Adding the object's position makes unrotated, unscaled neighbours with equal settings sample
    // one continuous noise field.
    float u = (v.x + origin.x) / detailScale, w = (v.y + origin.y) / detailScale;
    if (waves) {
        u += roll;
        w += roll;
    }
    return perlinNoise(u, w) * heightScale - static_cast<float>(minusZ);
}

} // namespace rr
