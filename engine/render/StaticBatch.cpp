/*
 * Merges the meshes of member objects that share a material into one mesh per material, held by
 * child objects of the batch. merge() collects the eligible renderers, groups them, marks them as
 * drawn by this batch and records what it used. Each late update compares that record with the
 * scene and merges again after a difference. Disabling the batch lifts the marks and hides the
 * merged meshes, and enabling it asks for a new merge.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace rr {

// Keeps a handle rather than a pointer, so the object may be destroyed later. Nothing is merged
// until the next late update or rebuild().
void StaticBatch::add(SceneObject& o, bool withChildren) {
    members_.push_back({o.handle(), withChildren});
    dirty_ = true;
}

void StaticBatch::rebuild() { merge(); }

void StaticBatch::onLateUpdate() {
    if (dirty_ || changed()) merge();
}

void StaticBatch::onEnable() { dirty_ = true; }

void StaticBatch::onDisable() {
    // The renderers draw themselves again until the next merge.
    release();
    for (ObjectHandle h : holders_)
        if (SceneObject* o = engine().resolve(h))
            if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(false);
    dirty_ = true;
}

// Watches only what the last merge used. A renderer that becomes eligible later is not noticed
// here and needs add() or rebuild().
bool StaticBatch::changed() const {
    const Engine& e = engine();
    for (const Placed& p : placed_) {
        const SceneObject* o = e.resolve(p.object);
        if (!o) return true;
        // Local values are enough, because watchPlaceOf() recorded every ancestor as well: a moved
        // parent shows up in its own entry.
        const Transform& t = o->transform();
        if (!(t.localPosition() == p.position) || !(t.localRotation() == p.rotation) || !(t.localScale() == p.scale))
            return true;
    }
    for (const Source& s : sources_) {
        const SceneObject* o = e.resolve(s.object);
        // The object must resolve before s.renderer is touched, as that is a plain pointer.
        if (!o || !o->activeInHierarchy() || !s.renderer->enabled()) return true;
        const Mesh* mesh = s.renderer->mesh().get();
        const Material* m = s.renderer->sharedMaterial().get();
        if (!mesh || mesh != s.mesh || mesh->version() != s.meshVersion || m != s.material) return true;
        if (m && (m->transparent || m->waves.on)) return true;
    }
    // If a holder were destroyed, its sources would stay marked with nothing drawing them.
    for (int i = 0; i < meshCount_; ++i)
        if (!e.resolve(holders_[static_cast<std::size_t>(i)])) return true;
    return false;
}

bool StaticBatch::takes(const MeshRenderer& r) const {
    if (!r.enabled() || !r.mesh()) return false;
    const Mesh& mesh = *r.mesh();
    // Valid indices matter because mergeGroup() only adds an offset: index 7 in a mesh of 4
    // vertices would land in the next mesh's vertices.
    if (mesh.vertexCount() == 0 || mesh.triangleCount() == 0 || !mesh.indicesValid() || mesh.isDynamic()) return false;
    if (const Material* m = r.sharedMaterial().get(); m && (m->transparent || m->waves.on)) return false;
    // Another live batch draws it already.
    const ObjectHandle by = r.drawnByBatch();
    // A mark whose batch no longer resolves does not count.
    return !engine().resolve(by) || by == object().handle();
}

void StaticBatch::collect(SceneObject& o, bool withChildren) {
    // Returning here also skips the whole subtree, which is how the holders, children of the
    // batch, are left out.
    if (&o == &object() || !o.activeInHierarchy() || o.destroyPending()) return;  // never its own merged meshes
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && takes(*r))
            candidates_.push_back({o.handle(), r, r->mesh().get(), r->mesh()->version(), r->sharedMaterial().get()});
    if (!withChildren) return;
    for (int i = 0; i < o.childCount(); ++i) collect(*o.child(i), true);
}

// Records the object and its ancestors, stopping at the first one already present, since
// everything above it was recorded with it. Two siblings under one root add two entries and then
// one.
void StaticBatch::watchPlaceOf(SceneObject* o) {
    for (; o; o = o->parent()) {
        const ObjectHandle h = o->handle();
        if (std::any_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.object == h; })) return;
        const Transform& t = o->transform();
        placed_.push_back({h, t.localPosition(), t.localScale(), t.localRotation()});
    }
}

void StaticBatch::release() {
    const Engine& e = engine();
    // A mark is lifted only while it still names this batch, so another batch's claim survives.
    for (const Source& s : sources_)
        if (e.resolve(s.object) && s.renderer->drawnByBatch() == object().handle()) s.renderer->setDrawnByBatch({});
    sources_.clear();
    placed_.clear();
}

// Reuses the holder at this index, or fills the slot anew when its object or renderer is gone. The
// index may be at most the current count, which merge() ensures by handing out 0, 1, 2 in order.
MeshRenderer* StaticBatch::holder(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < holders_.size())
        if (SceneObject* o = engine().resolve(holders_[i]))
            if (auto* r = o->getComponent<MeshRenderer>()) return r;
    SceneObject* o = engine().create("Static Batch Mesh", &object());
    auto* r = o->addComponent<MeshRenderer>(std::make_shared<Mesh>(), nullptr);
    if (i < holders_.size())
        holders_[i] = o->handle();
    else
        holders_.push_back(o->handle());
    return r;
}

void StaticBatch::merge() {
    // Has to come before collecting, so that the old marks and records are gone when the new ones
    // are made.
    release();
    // The loop below dereferences every member, so the dead ones must go first.
    std::erase_if(members_, [&](const Member& m) { return !engine().resolve(m.object); });
    candidates_.clear();
    for (const Member& m : members_) collect(*engine().resolve(m.object), m.withChildren);
    // Runs of one material, in the order they were found.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Source& a, const Source& b) { return a.material < b.material; });
    meshCount_ = 0;
    // Sorting has put equal materials side by side: A, B, A, C becomes A, A, B, C if the addresses
    // rise in that order. Only the run of two is merged, while B and C stay unmarked and draw
    // themselves.
    for (std::size_t first = 0; first < candidates_.size();) {
        std::size_t end = first + 1;
        while (end < candidates_.size() && candidates_[end].material == candidates_[first].material) ++end;
        if (end - first >= 2) mergeGroup(first, end, meshCount_++);
        first = end;
    }
    // Holders left over from a merge with more groups are hidden and kept for reuse.
    for (std::size_t i = static_cast<std::size_t>(meshCount_); i < holders_.size(); ++i)
        if (SceneObject* o = engine().resolve(holders_[i]))
            if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(false);
    // The merged vertices are relative to the batch, so a move of the batch or its ancestors must
    // also cause a merge.
    if (meshCount_ > 0) watchPlaceOf(&object());
    dirty_ = false;
}

void StaticBatch::mergeGroup(std::size_t first, std::size_t end, int holderIndex) {
    // One mesh with colours or uvs obliges the whole group to have them, since the merged arrays
    // need one entry per vertex.
    bool anyColors = false, anyUvs = false;
    for (std::size_t i = first; i < end; ++i) {
        anyColors = anyColors || candidates_[i].mesh->hasColors();
        anyUvs = anyUvs || candidates_[i].mesh->hasUvs();
    }
    vertices_.clear();
    colors_.clear();
    uvs_.clear();
    triangles_.clear();
    const Mat4 toBatch = object().transform().worldToLocal();
    for (std::size_t i = first; i < end; ++i) {
        const Source& s = candidates_[i];
        SceneObject& o = *engine().resolve(s.object);
        const Mat4 m = toBatch * o.transform().localToWorld();
        const Mesh& mesh = *s.mesh;
        // Taken before this mesh's vertices are appended: after a mesh of 4 vertices base is 4,
        // and index 2 becomes 6.
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (Vec3 v : mesh.vertices()) vertices_.push_back(transformPoint(m, v));
        // The vertices are already appended, so resizing to their count pads exactly this mesh's
        // share. White leaves the material colour unchanged when multiplied.
        if (anyColors) {
            if (mesh.hasColors())
                colors_.insert(colors_.end(), mesh.colors().begin(), mesh.colors().end());
            else
                colors_.resize(vertices_.size(), Color{1, 1, 1, 1});
        }
        if (anyUvs) {
            if (mesh.hasUvs())
                uvs_.insert(uvs_.end(), mesh.uvs().begin(), mesh.uvs().end());
            else
                uvs_.resize(vertices_.size(), Vec2{0, 0});
        }
        for (std::uint32_t t : mesh.triangles()) triangles_.push_back(base + t);
        s.renderer->setDrawnByBatch(object().handle());
        sources_.push_back(s);
        watchPlaceOf(&o);
    }
    MeshRenderer* r = holder(holderIndex);
    // One source that is not a backdrop is enough to make the merged mesh an ordinary one.
    r->backdrop = std::all_of(candidates_.begin() + static_cast<std::ptrdiff_t>(first),
                              candidates_.begin() + static_cast<std::ptrdiff_t>(end),
                              [](const Source& c) { return c.renderer->backdrop; });
    // The arrays change size together: clear first, so no step sees indices past the vertices.
    Mesh& merged = *r->mesh();
    merged.clear();
    merged.setVertices(vertices_);
    merged.setColors(colors_);
    merged.setUvs(uvs_);
    merged.setTriangles(triangles_);
    const auto& material = candidates_[first].renderer->sharedMaterial();
    if (r->sharedMaterial() != material) r->setSharedMaterial(material);
    r->setEnabled(true);
}

} // namespace rr
