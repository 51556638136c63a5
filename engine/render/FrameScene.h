#pragma once
// What one frame draws, gathered by a single scan of the engine's active objects: the main
// camera, up to two lights, the ambient and fog settings, and the enabled renderers.

#include <vector>

#include "engine/render/RenderItem.h"
#include "engine/render/RenderSettings.h"

namespace rr {

class Camera;
class DirectionalLight;
class Engine;
class MeshRenderer;

struct FrameScene {
    Camera* camera = nullptr;                 ///< the main camera (see findMainCamera)
    const DirectionalLight* lights[2] = {};   ///< first two active lights
    int lightCount = 0;
    RenderEnvironment environment;            ///< first active RenderSettings, else defaults
    std::vector<const MeshRenderer*> meshes;  ///< enabled mesh renderers with a mesh
    std::vector<const RenderItem*> overlays;  ///< particles, trails, texts, sprites

    FrameScene();
    /// Refills every field; reuses the lists' storage, so steady frames allocate nothing.
    void gather(const Engine& engine);
};

} // namespace rr
