/*
 * Walks the engine's objects once and sorts their enabled render components by kind into the lists
 * and slots a frame is drawn from. Where a slot holds a limited number, the first in visiting
 * order wins, except that a camera tagged MainCamera replaces an untagged one at the end. The
 * results are raw pointers into the scene, so they are borrowed, not owned.
 */
#include "engine/render/FrameScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

namespace rr {

FrameScene::FrameScene() {
    meshes.reserve(1024);
    overlays.reserve(256);
}

void FrameScene::gather(const Engine& engine) {
    camera = nullptr;
    Camera* tagged = nullptr;
    lightCount = 0;
    environment = RenderEnvironment{};
    bool haveSettings = false;
    meshes.clear();
    overlays.clear();
    engine.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            // Component and RenderItem are separate bases, so crossing from one to the other needs
            // a dynamic_cast; once the kind is known, a static_cast is enough.
            auto* item = dynamic_cast<RenderItem*>(c.get());
            if (!item) continue;
            switch (item->renderKind()) {
                case RenderKind::Mesh: {
                    auto* r = static_cast<MeshRenderer*>(item);
                    // A renderer whose batch still resolves is skipped, since the batch draws its
                    // mesh; once the batch is gone it is listed again.
                    if (r->mesh() && !engine.resolve(r->drawnByBatch())) meshes.push_back(r);
                    break;
                }
                case RenderKind::Camera:
                    if (!camera) camera = static_cast<Camera*>(item);
                    if (!tagged && o.compareTag("MainCamera")) tagged = static_cast<Camera*>(item);
                    break;
                case RenderKind::Light:
                    // Slots at or past lightCount keep pointers from an earlier gather, so readers
                    // must stop at lightCount.
                    if (lightCount < 2) lights[lightCount++] = static_cast<DirectionalLight*>(item);
                    break;
                case RenderKind::Settings:
                    if (!haveSettings) {
                        environment = static_cast<const RenderEnvironment&>(*static_cast<RenderSettings*>(item));
                        haveSettings = true;
                    }
                    break;
                case RenderKind::Particles:
                case RenderKind::Trail:
                case RenderKind::Text:
                case RenderKind::Sprite:
                    overlays.push_back(item);
                    break;
            }
        }
    });
    if (tagged) camera = tagged;
}

} // namespace rr
