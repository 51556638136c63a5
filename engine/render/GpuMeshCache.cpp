#include "engine/render/GpuMeshCache.h"

namespace rr::gl {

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
constexpr std::size_t kNodesUpFront = 256;
} // namespace

GpuMeshCache::GpuMeshCache() {
    entries_.reserve(kNodesUpFront);
    spare_.reserve(kNodesUpFront);
    for (std::uint64_t key = 0; key < kNodesUpFront; ++key) {
        entries_.emplace(key, Entry{});
        spare_.push_back(entries_.extract(key));
    }
}

void GpuMeshCache::recycle(Map::iterator it) {
    Map::node_type node = entries_.extract(it);
    node.mapped() = Entry{};
    spare_.push_back(std::move(node));
}

void GpuMeshCache::forget() {
    while (!entries_.empty()) recycle(entries_.begin());
}

const GpuMeshCache::Entry* GpuMeshCache::use(const Mesh& mesh, std::uint64_t frame) {
    if (mesh.vertexCount() == 0 || mesh.triangleCount() == 0) return nullptr;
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
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.positions);
        glGenBuffers(1, &e.indices);
    }
    glBindVertexArray(e.vao);
    bool layoutChanged = !e.uploaded;
    if (!e.uploaded || e.verticesVersion != mesh.verticesVersion()) {
        uploadBuffer(GL_ARRAY_BUFFER, e.positions, mesh.vertices().data(), mesh.vertexCount() * sizeof(Vec3),
                     e.positionBytes, mesh.isDynamic());
        e.verticesVersion = mesh.verticesVersion();
    }
    // Colours and uvs count only with one entry per vertex; otherwise the constant attribute
    // (white, 0 0) stands in.
    bool colors = mesh.hasColors();
    if (colors && (!e.uploaded || !e.hasColors || e.colorsVersion != mesh.colorsVersion() ||
                   e.colorBytes != mesh.vertexCount() * sizeof(Color))) {
        if (!e.colors) glGenBuffers(1, &e.colors);
        uploadBuffer(GL_ARRAY_BUFFER, e.colors, mesh.colors().data(), mesh.vertexCount() * sizeof(Color), e.colorBytes,
                     mesh.isDynamic());
    }
    e.colorsVersion = mesh.colorsVersion();
    if (colors != e.hasColors) layoutChanged = true;
    e.hasColors = colors;

    bool uvs = mesh.hasUvs();
    if (uvs && (!e.uploaded || !e.hasUvs || e.uvsVersion != mesh.uvsVersion() ||
                e.uvBytes != mesh.vertexCount() * sizeof(Vec2))) {
        if (!e.uvs) glGenBuffers(1, &e.uvs);
        uploadBuffer(GL_ARRAY_BUFFER, e.uvs, mesh.uvs().data(), mesh.vertexCount() * sizeof(Vec2), e.uvBytes,
                     mesh.isDynamic());
    }
    e.uvsVersion = mesh.uvsVersion();
    if (uvs != e.hasUvs) layoutChanged = true;
    e.hasUvs = uvs;

    if (!e.uploaded || e.trianglesVersion != mesh.trianglesVersion()) {
        uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices, mesh.triangles().data(),
                     mesh.triangles().size() * sizeof(std::uint32_t), e.indexBytes, mesh.isDynamic());
        e.trianglesVersion = mesh.trianglesVersion();
        e.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    }
    if (layoutChanged) {
        glBindBuffer(GL_ARRAY_BUFFER, e.positions);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        if (e.hasColors) {
            glBindBuffer(GL_ARRAY_BUFFER, e.colors);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
        } else {
            glDisableVertexAttribArray(1);
        }
        if (e.hasUvs) {
            glBindBuffer(GL_ARRAY_BUFFER, e.uvs);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
        } else {
            glDisableVertexAttribArray(2);
        }
    }
    e.uploaded = true;
    return &e;
}

void GpuMeshCache::release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    GLuint buffers[] = {e.positions, e.colors, e.uvs, e.indices};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    e = Entry{};
}

void GpuMeshCache::evict(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsed > maxAge) {
            release(it->second);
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
