#pragma once
// Triangle mesh in the world's convention (y up, left-handed): a front face winds clockwise as
// seen from the viewer, so cross(b - a, c - a) points out of it. Every change bumps a version so
// the renderer re-uploads its GPU copy in place; the mesh itself never touches the GPU.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace rr {

/// Axis-aligned box: centre and half sizes.
struct Bounds {
    Vec3 center;
    Vec3 extents;
};

class Mesh {
public:
    Mesh();
    /// A copy has its own id, so the renderer keeps a separate GPU copy.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    /// The moved-from mesh is left empty with a fresh id.
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh() = default;

    /// Never shared by two meshes in one run.
    std::uint64_t id() const { return id_; }
    /// Rises on every change of any array.
    std::uint32_t version() const { return version_; }
    /// Per-array versions, so the renderer uploads only what changed.
    std::uint32_t verticesVersion() const { return verticesVersion_; }
    std::uint32_t colorsVersion() const { return colorsVersion_; }
    std::uint32_t uvsVersion() const { return uvsVersion_; }
    std::uint32_t trianglesVersion() const { return trianglesVersion_; }

    /// Positions in the mesh's local space.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    /// One per vertex once set or recalculated (the renderer shades flat and does not need them).
    const std::vector<Vec3>& normals() const { return normals_; }
    /// Empty means white.
    const std::vector<Color>& colors() const { return colors_; }
    /// Texture coordinates, v up (0 at the bottom of the picture). Empty means (0, 0).
    const std::vector<Vec2>& uvs() const { return uvs_; }
    /// Three indices per triangle.
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    /// Number of vertices / whole triangles.
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return triangles_.size() / 3; }

    /// Replaces the positions (reusing storage, so an unchanged size allocates nothing) and
    /// recomputes the bounds.
    void setVertices(std::span<const Vec3> vertices);
    /// New vertex positions inside a box already known (set with setBounds): no bounds pass, for
    /// a mesh animated every frame.
    void setVerticesWithinBounds(std::span<const Vec3> vertices);
    void setBounds(const Bounds& bounds) { bounds_ = bounds; }
    /// Replaces the normals (one per vertex expected).
    void setNormals(std::span<const Vec3> normals);
    /// Replaces the vertex colours; they count only with one per vertex.
    void setColors(std::span<const Color> colors);
    /// Replaces the uvs; they count only with one per vertex.
    void setUvs(std::span<const Vec2> uvs);
    /// Replaces the index list; a trailing partial triangle is dropped.
    void setTriangles(std::span<const std::uint32_t> triangles);
    /// Empties every array.
    void clear();

    /// Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    /// Triangles with an index out of range are skipped.
    void recalculateNormals();
    /// For a mesh whose triangles each have three vertices of their own (flat shading): every
    /// vertex takes its triangle's normal. Same result as recalculateNormals on such a mesh, at a
    /// third of the work.
    void recalculateFlatNormals();
    /// Box around all vertices; zero box at the origin for an empty mesh.
    void recalculateBounds();
    /// The box from the last recalculateBounds() (setVertices recalculates it).
    const Bounds& bounds() const { return bounds_; }

    /// Hint that the mesh is rewritten often (every frame, like the sea): its GPU copy is kept in
    /// memory suited to frequent updates. Off by default.
    void markDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    /// True when every index names an existing vertex (a mesh that fails this is not drawn).
    bool indicesValid() const { return triangles_.empty() || maxIndex_ < vertices_.size(); }
    /// True when colours (uvs) are present with one entry per vertex.
    bool hasColors() const { return !colors_.empty() && colors_.size() == vertices_.size(); }
    bool hasUvs() const { return !uvs_.empty() && uvs_.size() == vertices_.size(); }

private:
    void touch(std::uint32_t& arrayVersion);

    std::uint64_t id_;
    std::uint32_t version_ = 0;
    std::uint32_t verticesVersion_ = 0, colorsVersion_ = 0, uvsVersion_ = 0, trianglesVersion_ = 0;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> triangles_;
    std::uint32_t maxIndex_ = 0;
    Bounds bounds_;
    bool dynamic_ = false;
};

} // namespace rr
