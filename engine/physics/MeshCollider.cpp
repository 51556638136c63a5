#include "engine/physics/MeshCollider.h"

#include <string>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"

namespace rr {

namespace {

struct MeshStore {
    std::unique_ptr<btTriangleMesh> mesh;
};

/// A triangle mesh shape that owns its triangles (Bullet's shape only points at them). The store is
/// the first base, so it is built before the shape reads it and destroyed after.
class OwningMeshShape : private MeshStore, public btBvhTriangleMeshShape {
public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : MeshStore{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

} // namespace

bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles) {
    auto refuse = [&](const std::string& why) {
        engine().log().write("PHYSICS", "mesh collider of \"" + object().name() + "\" refused: " + why);
        return false;
    };
    if (triangles.size() % 3 != 0)
        return refuse(std::to_string(triangles.size()) + " indices is not a whole number of triangles");
    for (std::uint32_t i : triangles)
        if (i >= vertices.size())
            return refuse("index " + std::to_string(i) + " past the " + std::to_string(vertices.size()) + " vertices");
    for (const Vec3& v : vertices)
        if (!isFinite(v)) return refuse("a vertex is not finite");
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    changed();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 worldScale) const {
    if (triangles_.empty()) return nullptr;  // no mesh given yet: nothing to collide with
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    mesh->preallocateIndices(static_cast<int>(triangles_.size()));
    mesh->preallocateVertices(static_cast<int>(triangles_.size()));
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3)
        mesh->addTriangle(toBt(scale(vertices_[triangles_[t]], worldScale)),
                          toBt(scale(vertices_[triangles_[t + 1]], worldScale)),
                          toBt(scale(vertices_[triangles_[t + 2]], worldScale)));
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

} // namespace rr
