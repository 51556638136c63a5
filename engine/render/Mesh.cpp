/*
 * Holds a mesh's arrays together with an id and version counters, which tell users such as the GPU
 * cache what changed since they last looked. Each setter copies its input and raises the counters
 * for what it replaced; bounds and the highest index are derived on the way. Copying and moving
 * follow from that scheme: an id names one living mesh, and assignment counts as a change to the
 * target. Normals have no counter of their own and raise only the overall version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace rr {

namespace {
std::uint64_t nextMeshId() {
    // The atomic counter keeps ids unique even when meshes are made on several threads.
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
}
} // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

// The copy gets a new id, because sharing one would make both meshes compete for the same cache
// entry. Its version counters are not copied, as they mean something only next to an id.
Mesh::Mesh(const Mesh& o)
    : id_(nextMeshId()),
      vertices_(o.vertices_),
      normals_(o.normals_),
      colors_(o.colors_),
      uvs_(o.uvs_),
      triangles_(o.triangles_),
      maxIndex_(o.maxIndex_),
      bounds_(o.bounds_),
      dynamic_(o.dynamic_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    colors_ = o.colors_;
    uvs_ = o.uvs_;
    triangles_ = o.triangles_;
    maxIndex_ = o.maxIndex_;
    bounds_ = o.bounds_;
    dynamic_ = o.dynamic_;
    // The target keeps its id, so its own counters must move forward. Taking over the source's
    // counters could repeat a number already uploaded and hide the change.
    touch(verticesVersion_);
    ++colorsVersion_;
    ++uvsVersion_;
    ++trianglesVersion_;
    return *this;
}

// Id and counters move along with the arrays, so a GPU copy made for the source stays current for
// the new mesh.
Mesh::Mesh(Mesh&& o) noexcept
    : id_(o.id_),
      version_(o.version_),
      verticesVersion_(o.verticesVersion_),
      colorsVersion_(o.colorsVersion_),
      uvsVersion_(o.uvsVersion_),
      trianglesVersion_(o.trianglesVersion_),
      vertices_(std::move(o.vertices_)),
      normals_(std::move(o.normals_)),
      colors_(std::move(o.colors_)),
      uvs_(std::move(o.uvs_)),
      triangles_(std::move(o.triangles_)),
      maxIndex_(o.maxIndex_),
      bounds_(o.bounds_),
      dynamic_(o.dynamic_) {
    // The emptied source may be filled again, so it needs an id that no longer matches the one
    // just handed over.
    o.id_ = nextMeshId();
    o.clear();
}

Mesh& Mesh::operator=(Mesh&& o) noexcept {
    if (this == &o) return *this;
    // Keep this mesh's id: renderers holding it see a new version and re-upload.
    vertices_ = std::move(o.vertices_);
    normals_ = std::move(o.normals_);
    colors_ = std::move(o.colors_);
    uvs_ = std::move(o.uvs_);
    triangles_ = std::move(o.triangles_);
    maxIndex_ = o.maxIndex_;
    bounds_ = o.bounds_;
    dynamic_ = o.dynamic_;
    touch(verticesVersion_);
    ++colorsVersion_;
    ++uvsVersion_;
    ++trianglesVersion_;
    o.clear();
    return *this;
}

// Raises one array's counter and the overall version. Callers that change several arrays call this
// once and raise the other counters directly, so the overall version moves by one.
void Mesh::touch(std::uint32_t& arrayVersion) {
    ++arrayVersion;
    ++version_;
}

void Mesh::setVertices(std::span<const Vec3> v) {
    vertices_.assign(v.begin(), v.end());
    touch(verticesVersion_);
    recalculateBounds();
}

// Leaves bounds_ as it was, which saves a pass over the vertices; the caller must keep the new
// positions inside the existing bounds.
void Mesh::setVerticesWithinBounds(std::span<const Vec3> v) {
    vertices_.assign(v.begin(), v.end());
    touch(verticesVersion_);
}

void Mesh::setNormals(std::span<const Vec3> n) {
    normals_.assign(n.begin(), n.end());
    ++version_;
}

void Mesh::setColors(std::span<const Color> c) {
    colors_.assign(c.begin(), c.end());
    touch(colorsVersion_);
}

void Mesh::setUvs(std::span<const Vec2> uv) {
    uvs_.assign(uv.begin(), uv.end());
    touch(uvsVersion_);
}

void Mesh::setTriangles(std::span<const std::uint32_t> t) {
    // Drops an incomplete last triangle: 8 indices keep 6.
    std::size_t n = t.size() - t.size() % 3;
    triangles_.assign(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
    maxIndex_ = 0;
    // Indices are not compared with the vertices here, so triangles may be set before the vertices
    // they refer to.
    for (std::uint32_t i : triangles_) maxIndex_ = std::max(maxIndex_, i);
    touch(trianglesVersion_);
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    triangles_.clear();
    maxIndex_ = 0;
    bounds_ = {};
    touch(verticesVersion_);
    ++colorsVersion_;
    ++uvsVersion_;
    ++trianglesVersion_;
}

void Mesh::recalculateNormals() {
    normals_.assign(vertices_.size(), Vec3{});
    const std::size_t count = vertices_.size();
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Triangles pointing past the vertices are skipped, so this can run while the arrays do
        // not match yet.
        if (a >= count || b >= count || c >= count) continue;
        // Unnormalised cross product: its length is twice the area, which weights the mean.
        Vec3 n = cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) n = normalized(n);
    ++version_;
}

// A vertex used by several triangles keeps the normal of the last one, so flat shading needs
// vertices that are not shared between faces.
void Mesh::recalculateFlatNormals() {
    normals_.assign(vertices_.size(), Vec3{});
    const std::size_t count = vertices_.size();
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= count || b >= count || c >= count) continue;
        const Vec3 n = normalized(cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]));
        normals_[a] = n;
        normals_[b] = n;
        normals_[c] = n;
    }
    ++version_;
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2.
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

} // namespace rr
