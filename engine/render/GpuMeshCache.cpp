/*
 * Expands indexed meshes into unindexed vertex arrays on the GPU and uploads again only the arrays
 * whose version moved. use() finds or makes an entry, compares versions, spreads changed arrays
 * through the index list into scratch vectors, uploads them and rewires the VAO if the layout
 * differs. Entries leave through evict() or destroy(), which delete their GL objects, or forget(),
 * which does not; each way the map node returns to the spare list.
 */
#include "engine/render/GpuMeshCache.h"

#include <algorithm>
#include <cmath>

namespace rr::gl {

// storeBytes holds the size of the buffer's current store, so it must stay paired with one buffer.
// The buffer's name is kept when it gets a new store, so attribute pointers set earlier still
// work.
void uploadBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, std::size_t& storeBytes,
                  bool dynamic) {
    glBindBuffer(target, buffer);
    if (bytes == storeBytes && bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    } else {
        // A store that had to change size once is likely to change again.
        GLenum usage = dynamic || storeBytes ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
        storeBytes = bytes;
    }
}

namespace {

template <class T>
void unshare(const std::vector<T>& values, const std::vector<std::uint32_t>& triangles, std::vector<T>& out) {
    // Indices 2, 0, 2 put values 2, 0, 2 in a row. The lookup is unchecked: use() first makes sure
    // of indicesValid() and, for colours and uvs, one entry per vertex.
    out.resize(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) out[i] = values[triangles[i]];
}

template <class T>
void upload(GLuint& buffer, const std::vector<T>& values, std::size_t& storeBytes, bool dynamic) {
    if (!buffer) glGenBuffers(1, &buffer);
    uploadBuffer(GL_ARRAY_BUFFER, buffer, values.data(), values.size() * sizeof(T), storeBytes, dynamic);
}

void attribute(GLuint index, GLuint buffer, GLint size, GLsizei stride, std::size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

} // namespace

namespace {
constexpr std::size_t kNodesUpFront = 256;
} // namespace

GpuMeshCache::GpuMeshCache() {
    entries_.reserve(kNodesUpFront);
    spare_.reserve(kNodesUpFront);
    // Emplacing and then extracting leaves a node that the spare list owns. Once the spares run
    // out, use() allocates new ones.
    for (std::uint64_t key = 0; key < kNodesUpFront; ++key) {
        entries_.emplace(key, Entry{});
        spare_.push_back(entries_.extract(key));
    }
}

// Clears the entry without deleting its GL names, so release() must come first while the context
// lives.
void GpuMeshCache::recycle(Map::iterator it) {
    Map::node_type node = entries_.extract(it);
    node.mapped() = Entry{};
    spare_.push_back(std::move(node));
}

void GpuMeshCache::forget() {
    while (!entries_.empty()) recycle(entries_.begin());
}

const GpuMeshCache::Entry* GpuMeshCache::use(const Mesh& mesh, std::uint64_t frame, bool waves) {
    if (mesh.vertexCount() == 0 || mesh.triangleCount() == 0 || !mesh.indicesValid()) return nullptr;
    auto found = entries_.find(mesh.id());
    if (found == entries_.end()) {
        if (spare_.empty()) {
            found = entries_.emplace(mesh.id(), Entry{}).first;
        } else {
            Map::node_type node = std::move(spare_.back());
            spare_.pop_back();
            node.key() = mesh.id();
            found = entries_.insert(std::move(node)).position;
        }
    }
    Entry& e = found->second;
    e.lastUsed = frame;
    if (!e.vao) glGenVertexArrays(1, &e.vao);
    glBindVertexArray(e.vao);
    const std::vector<std::uint32_t>& triangles = mesh.triangles();
    const bool dynamic = mesh.isDynamic();
    const bool trianglesChanged = !e.uploaded || e.trianglesVersion != mesh.trianglesVersion();
    bool layoutChanged = !e.uploaded || waves != e.waves;
    // One call counts as one upload: colours and uvs set the counter to this value plus one
    // instead of adding to it again.
    const std::uint64_t uploadsBefore = uploads_;

    if (trianglesChanged || layoutChanged || e.verticesVersion != mesh.verticesVersion()) {
        const std::vector<Vec3>& v = mesh.vertices();
        ++uploads_;
        unshare(v, triangles, positions_);
        upload(e.positions, positions_, e.positionBytes, dynamic);
        // Normals for lighting, or the other two corners of each triangle for the wave shader.
        const std::size_t cornerValues = waves ? 2 : 1;
        // Two triangles (6 indices) take 12 corner values with waves, 6 without.
        corners_.resize(triangles.size() * cornerValues);
        float longestSquared = 0;
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vec3 a = v[triangles[t]], b = v[triangles[t + 1]], c = v[triangles[t + 2]];
            longestSquared = std::max({longestSquared, lengthSquared(b - a), lengthSquared(c - b), lengthSquared(a - c)});
            if (waves) {
                Vec3* out = &corners_[t * 2];
                out[0] = b, out[1] = c;  // corner a: b, c
                out[2] = c, out[3] = a;  // corner b: c, a
                out[4] = a, out[5] = b;  // corner c: a, b
            } else {
                // Not normalised: its length is twice the triangle's area, and zero for a
                // degenerate one.
                const Vec3 n = cross(b - a, c - a);
                corners_[t] = corners_[t + 1] = corners_[t + 2] = n;
            }
        }
        upload(e.corners, corners_, e.cornerBytes, dynamic);
        e.longestEdge = std::sqrt(longestSquared);
        e.verticesVersion = mesh.verticesVersion();
        e.vertexCount = static_cast<GLsizei>(triangles.size());
    }
    // Colours and uvs count only with one entry per vertex; otherwise the constant attribute
    // (white, 0 0) stands in.
    const bool colors = mesh.hasColors();
    // The version is recorded below even while the colours don't count, so !e.hasColors forces the
    // upload once they do. A new index list also needs one, since it sets the expanded order.
    if (colors && (trianglesChanged || !e.hasColors || e.colorsVersion != mesh.colorsVersion())) {
        uploads_ = uploadsBefore + 1;
        unshare(mesh.colors(), triangles, colors_);
        upload(e.colors, colors_, e.colorBytes, dynamic);
    }
    e.colorsVersion = mesh.colorsVersion();
    if (colors != e.hasColors) layoutChanged = true;
    e.hasColors = colors;

    const bool uvs = mesh.hasUvs();
    if (uvs && (trianglesChanged || !e.hasUvs || e.uvsVersion != mesh.uvsVersion())) {
        uploads_ = uploadsBefore + 1;
        unshare(mesh.uvs(), triangles, uvs_);
        upload(e.uvs, uvs_, e.uvBytes, dynamic);
    }
    e.uvsVersion = mesh.uvsVersion();
    if (uvs != e.hasUvs) layoutChanged = true;
    e.hasUvs = uvs;
    e.trianglesVersion = mesh.trianglesVersion();

    // The VAO remembers these settings, so they are redone only when an array appears or goes, or
    // the corner layout switches.
    if (layoutChanged) {
        attribute(0, e.positions, 3, sizeof(Vec3), 0);
        if (e.hasColors)
            attribute(1, e.colors, 4, sizeof(Color), 0);
        else
            glDisableVertexAttribArray(1);
        if (e.hasUvs)
            attribute(2, e.uvs, 2, sizeof(Vec2), 0);
        else
            glDisableVertexAttribArray(2);
        if (waves) {
            // The corners are interleaved: vertex i reads values 2i and 2i + 1.
            attribute(3, e.corners, 3, 2 * sizeof(Vec3), 0);
            attribute(4, e.corners, 3, 2 * sizeof(Vec3), sizeof(Vec3));
        } else {
            attribute(3, e.corners, 3, sizeof(Vec3), 0);
            glDisableVertexAttribArray(4);
        }
    }
    e.waves = waves;
    e.uploaded = true;
    return &e;
}

void GpuMeshCache::release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    GLuint buffers[] = {e.positions, e.colors, e.uvs, e.corners};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    e = Entry{};
}

void GpuMeshCache::evict(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With maxAge 10 at frame 50, an entry last used at 40 stays and one at 39 goes. The
        // subtraction is unsigned, so frame must not be below lastUsed.
        if (frame - it->second.lastUsed > maxAge) {
            release(it->second);
            // The iterator steps on before extraction invalidates its old position.
            recycle(it++);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::destroy() {
    for (auto& [id, e] : entries_) release(e);
    forget();
}

} // namespace rr::gl
