#pragma once
// Building blocks for the game's low-poly models: parts from the engine's mesh builders (or the
// shapes here) placed by a matrix and baked with a vertex colour into one mesh, so a model of many
// parts draws with one renderer and one material.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

namespace rr::art {

/// Collects coloured parts into one mesh.
class MeshBatch {
public:
    /// Adds a copy of part moved by m, every vertex coloured c. A mirroring matrix keeps faces outward.
    void add(const Mesh& part, const Mat4& m, Color c);
    /// Adds a part at a position with Euler angles (degrees) and scale.
    void add(const Mesh& part, Vec3 position, Vec3 eulerDegrees, Vec3 scale, Color c) {
        add(part, trs(position, fromEuler(eulerDegrees), scale), c);
    }
    /// Adds a box of this size centred at position, turned by eulerDegrees.
    void box(Vec3 size, Vec3 position, Color c, Vec3 eulerDegrees = {});

    bool empty() const { return vertices_.empty(); }
    /// The mesh of everything added so far.
    Mesh build() const;
    std::shared_ptr<Mesh> share() const { return std::make_shared<Mesh>(build()); }

private:
    std::vector<Vec3> vertices_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> triangles_;
};

/// A cone or truncated cone along y, centred: radius r0 at the bottom (y = -h/2), r1 at the top.
Mesh makeFrustum(float r0, float r1, float height, int segments);
/// A flat prism: the convex outline (x, y) extruded along z from -depth/2 to depth/2.
Mesh makePrism(std::span<const Vec2> outline, float depth);
/// The mesh moved by m (faces kept outward under mirroring).
Mesh transformed(const Mesh& mesh, const Mat4& m);
/// A copy of the mesh whose vertices each get a small random height offset up to amount (for
/// water and terrain), seeded so every run looks the same. Vertices are unshared first.
Mesh jitteredGrid(int cellsX, int cellsZ, float sizeX, float sizeZ, float amount, std::uint64_t seed);

} // namespace rr::art
