#pragma once
// GPU copies of meshes, keyed by mesh id (renderer internals). Every triangle gets three vertices
// of its own on the GPU, each carrying the triangle's face normal (or, for a mesh moved by waves,
// the triangle's other two corners), so the shaders light per vertex and still shade flat. A mesh
// whose version moved on is re-uploaded in place: glBufferSubData while an array keeps its size.
// Entries unused for a while are deleted, so meshes that went away do not hold GPU memory for long.
// The map's nodes are made up front and recycled, so a mesh first drawn (or drawn again after its
// entry went) in a steady frame allocates nothing.

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Mesh.h"

namespace rr::gl {

class GpuMeshCache {
public:
    struct Entry {
        GLuint vao = 0, positions = 0, colors = 0, uvs = 0, corners = 0;
        std::size_t positionBytes = 0, colorBytes = 0, uvBytes = 0, cornerBytes = 0;
        std::uint32_t verticesVersion = 0, colorsVersion = 0, uvsVersion = 0, trianglesVersion = 0;
        bool uploaded = false, hasColors = false, hasUvs = false, waves = false;
        GLsizei vertexCount = 0;  ///< three per triangle, drawn with glDrawArrays
        float longestEdge = 0;    ///< of any triangle, in the mesh's own units (before waves move it)
        std::uint64_t lastUsed = 0;
    };

    GpuMeshCache();

    /// The up-to-date GPU copy of the mesh, laid out for the wave shader when `waves`, with its
    /// VAO bound; null for an empty mesh or one with an index beyond its vertices.
    const Entry* use(const Mesh& mesh, std::uint64_t frame, bool waves = false);
    /// Deletes entries not used during the last maxAge frames.
    void evict(std::uint64_t frame, std::uint64_t maxAge);
    /// Deletes everything (context current).
    void destroy();
    /// Forgets everything without deleting (context gone).
    void forget();
    std::size_t size() const { return entries_.size(); }
    /// Meshes copied to the GPU (new or changed) since the cache was made.
    std::uint64_t uploads() const { return uploads_; }

private:
    using Map = std::unordered_map<std::uint64_t, Entry>;
    static void release(Entry& e);
    void recycle(Map::iterator it);
    Map entries_;
    std::uint64_t uploads_ = 0;
    std::vector<Map::node_type> spare_;  ///< nodes to hold new entries
    // Unshared arrays being uploaded; kept so re-uploads allocate nothing once grown.
    std::vector<Vec3> positions_, corners_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
};

/// Fills a buffer: in place when the size is unchanged, else a new store, for frequent updates
/// when dynamic or when the store had to change size before (renderer internals).
void uploadBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, std::size_t& storeBytes,
                  bool dynamic);

} // namespace rr::gl
