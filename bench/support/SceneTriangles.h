#pragma once
// The world-space triangles and lights of the engine's current frame, as the raw-GL floor draws
// them: every enabled mesh renderer's triangles moved by its object's transform and coloured by
// its material (and the mesh's own colours), and the main camera's view-projection. Transparent
// meshes are left out: the floor is the opaque pass.

#include <vector>

#include "bench/support/LitTrianglesFloor.h"

namespace rr {
class Engine;
}

namespace rr::bench {

struct SceneTriangles {
    std::vector<FloorVertex> vertices;  ///< three a triangle
    FloorLighting lighting;
    bool hasCamera = false;
};

/// Gathers the frame as the renderer would see it for a width x height picture.
SceneTriangles gatherSceneTriangles(const Engine& engine, int width, int height);

} // namespace rr::bench
