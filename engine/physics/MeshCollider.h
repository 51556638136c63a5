#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace rr {

/// A triangle mesh for static geometry (ramps, terrain). Not allowed on a rigid body: there it is
/// left out of the body's shape with a log line.
class MeshCollider : public Collider {
public:
    /// Vertices in local units and triangles as index triples into them. Returns false, logs why
    /// and keeps the previous mesh when the data is bad (index count not a multiple of 3, an index
    /// out of range, a non-finite vertex).
    bool setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;
    bool allowedOnBody() const override { return false; }

private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> triangles_;
};

} // namespace rr
