#pragma once
// The sea's wave surface: the mesh is unshared into flat-shaded triangles once at scene start, then
// every vertex moves to the height of circular waves around an origin on every frame. The renderer
// moves the vertices on the GPU (the surface's own material carries the waves); every frame the
// CPU only hands over the game time, so headless frames do no vertex work and allocate nothing.

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/Waves.h"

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
    std::vector<Vec3> vertices;          ///< the flat sheet the waves start from (mesh units)

    /// Takes the object's mesh renderer.
    void onWake() override;
    /// Unshares the mesh and starts the wave routine.
    void onStart() override;

    /// Gives the holder its own copy of its mesh with one vertex per triangle corner, so every
    /// triangle shades flat, and its own copy of its material with the waves on. Returns the same
    /// holder (null does nothing).
    MeshRenderer* createMesh(MeshRenderer* filter);
    /// Moves every vertex to the wave height of the current game time (the renderer does the
    /// moving from the waves this hands it).
    void generateWaves();
    /// Wave height at a point of the mesh (local x, z) at game time t seconds.
    float heightAt(float x, float z, double t) const;
    /// The waves as the renderer draws them now (off before createMesh).
    Waves shownWaves() const;

private:
    Routine lowplyDone();
    Waves shape() const;
};

} // namespace rr
