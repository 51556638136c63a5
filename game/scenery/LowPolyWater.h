#pragma once
// The sea's wave surface: the mesh is unshared into flat-shaded triangles once at scene start, then
// every vertex moves to the height of circular waves around an origin on every frame. The mesh is
// rewritten in place, so a frame of waves allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace rr {

class Mesh;
class MeshRenderer;

class LowPolyWater : public Behaviour {
public:
    float waveHeight = 0.5f;        ///< scene: amplitude of the waves, scene units
    float waveFrequency = 0.5f;     ///< scene: wave cycles per second
    float waveLength = 0.75f;       ///< scene: distance between wave crests, scene units
    Vec3 waveOriginPosition{};      ///< scene: centre of the waves, in the mesh's local coordinates
    MeshRenderer* meshFilter = nullptr;  ///< the object's own mesh holder
    std::shared_ptr<Mesh> mesh;          ///< the mesh being animated
    std::vector<Vec3> vertices;          ///< working copy of the mesh's vertices

    /// Takes the object's mesh renderer.
    void onWake() override;
    /// Unshares the mesh and starts the wave routine.
    void onStart() override;

    /// Gives the holder its own copy of its mesh with one vertex per triangle corner, so every
    /// triangle shades flat. Returns the same holder (null does nothing).
    MeshRenderer* CreateMeshLowPoly(MeshRenderer* filter);
    /// Moves every vertex to the wave height of the current game time.
    void GenerateWaves();
    /// Wave height at a point of the mesh (local x, z) at game time t seconds.
    float heightAt(float x, float z, double t) const;

private:
    Routine lowplyDone();

    // A grid point is a corner of up to six triangles: its height is worked out once a frame and
    // shared by those corners.
    std::vector<Vec3> points_;                 ///< the mesh's own points before unsharing
    std::vector<float> pointHeights_;          ///< their heights this frame
    std::vector<std::uint32_t> cornerPoint_;   ///< for each vertex, the point it was made from
};

} // namespace rr
