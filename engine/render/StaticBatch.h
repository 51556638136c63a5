#pragma once
// Meshes that stay put, merged into one mesh per material so that renderers sharing a material
// cost one draw together. Add the objects to take in; the batch merges their enabled, opaque
// renderers (a material used by only one of them is left alone) into meshes drawn by renderers on
// child objects of its own object, in its object's space, and the renderer skips the renderers it
// took while it holds them. The merged meshes keep the shared material, so tinting it tints them.
//
// Every late update the batch checks what it took (still there, enabled and active, the same mesh
// at the same version, the same opaque material, the same place, and its own place) without
// allocating, and merges again when any of it changed. Objects that move or change every frame
// belong outside: each change costs a merge. Disabling the batch gives its renderers back.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace rr {

class Material;
class Mesh;
class MeshRenderer;

class StaticBatch : public Behaviour {
public:
    /// Takes the object's renderers in (with withChildren, those of all its descendants too), from
    /// the next merge on.
    void add(SceneObject& object, bool withChildren = true);
    /// Merges now instead of at the next late update.
    void rebuild();

    /// Renderers drawn by the batch, and the merged meshes drawing them (one per material).
    int sourceCount() const { return static_cast<int>(sources_.size()); }
    int meshCount() const { return meshCount_; }

    void onLateUpdate() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct Member {
        ObjectHandle object;
        bool withChildren = true;
    };
    struct Source {
        ObjectHandle object;
        MeshRenderer* renderer = nullptr;  // valid while object resolves: components live as long as it
        const Mesh* mesh = nullptr;
        std::uint32_t meshVersion = 0;
        const Material* material = nullptr;
    };
    struct Placed {  // an object whose local place the merged vertices depend on
        ObjectHandle object;
        Vec3 position, scale;
        Quat rotation;
    };

    bool changed() const;
    bool takes(const MeshRenderer& r) const;
    void collect(SceneObject& o, bool withChildren);
    void watchPlaceOf(SceneObject* o);
    void release();
    void merge();
    void mergeGroup(std::size_t first, std::size_t end, int holderIndex);
    MeshRenderer* holder(int index);

    std::vector<Member> members_;
    std::vector<Source> sources_;
    std::vector<Placed> placed_;
    std::vector<ObjectHandle> holders_;  // child objects drawing the merged meshes
    int meshCount_ = 0;
    bool dirty_ = true;

    // Scratch of a merge, kept so merging again reuses its storage.
    std::vector<Source> candidates_;
    std::vector<Vec3> vertices_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> triangles_;
};

} // namespace rr
