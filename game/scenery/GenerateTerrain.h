#pragma once
// A patch of decorative terrain: an 11 x 11 vertex grid (x and y the grid coordinates, z the
// height) shaped by Perlin noise at the scene's start and again every frame, optionally rolling
// over time. Each row lies one unit lower than the one before it, so the patch slopes away.

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace rr {

class Mesh;

class GenerateTerrain : public Behaviour {
public:
    static constexpr int kGridSize = 11;  ///< vertices per row and rows

    float heightScale = 5;                ///< scene: height for a noise value of 1
    float detailScale = 5;                ///< scene: size of one noise period in scene units
    std::shared_ptr<Mesh> mesh;           ///< the object's mesh
    std::vector<Vec3> vertices;           ///< working copy of the mesh's vertices
    float wavesSpeed = 2;                 ///< scene: with waves on, the noise moves 1 unit every wavesSpeed seconds
    int counter = 0;                      ///< vertex being computed
    int zLevel = 0;                       ///< vertex row being computed
    bool waves = true;                    ///< scene: roll the noise over time
    /// Scene: keep a mesh collider in step with the heights. Rebuilding a collider allocates, so
    /// terrain that nothing touches turns this off and its frames stay allocation-free.
    bool useCollider = true;

    void onStart() override { recompute(); }
    void onUpdate() override { recompute(); }

    /// Recomputes the whole terrain (and its collider when it has one).
    void recompute();

    /// A flat 11 x 11 grid of unit cells in the x-y plane, vertices row after row, two triangles
    /// per cell facing +z (the heights), so a terrain turned with its z up faces the sky.
    static std::shared_ptr<Mesh> makeGrid();

private:
    /// How far the noise has rolled by now (0 with waves off).
    float roll() const;
    /// The height of grid vertex v of a terrain at origin, lowered by minusZ.
    float height(Vec3 v, Vec3 origin, float roll, int minusZ) const;
};

} // namespace rr
