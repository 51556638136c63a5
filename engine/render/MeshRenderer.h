#pragma once
// Draws a mesh with a material at its object's transform. The component's enabled flag says
// whether it is drawn.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderItem.h"

namespace rr {

class MeshRenderer : public Component, public RenderItem {
public:
    /// No mesh, no material.
    MeshRenderer();
    /// Draws mesh with the (shared) material.
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    /// The mesh drawn (null draws nothing); meshes may be shared between renderers.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    /// The material as given, possibly shared with other renderers; null draws with a white default.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    /// Uses this material (shared, not copied); a later material() call copies it again.
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: the first call replaces the shared one by a copy of it
    /// (a white default when there is none), so changes stay on this renderer.
    Material& material();

    /// A backdrop (a wide sea or sky-like surface that most of the scene stands in front of) is
    /// drawn after the other opaque meshes, so the pixels they cover are never shaded for it.
    /// Off by default.
    bool backdrop = false;

    /// The static batch that draws this renderer's mesh in a merged one (none by default); while
    /// that object lives the renderer itself is not drawn. Set by StaticBatch.
    ObjectHandle drawnByBatch() const { return drawnByBatch_; }
    void setDrawnByBatch(ObjectHandle batch) { drawnByBatch_ = batch; }

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    ObjectHandle drawnByBatch_{};
};

} // namespace rr
