/*
 * Lets renderers share a mesh and a material, and copies the material the first time one of them
 * asks to change it.
 */
#include "engine/render/MeshRenderer.h"

namespace rr {

MeshRenderer::MeshRenderer() : RenderItem(RenderKind::Mesh) {}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : RenderItem(RenderKind::Mesh), mesh_(std::move(mesh)), material_(std::move(material)) {}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

// Do not keep the returned reference across setSharedMaterial(), which drops this renderer's hold
// on the copy.
Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

} // namespace rr
