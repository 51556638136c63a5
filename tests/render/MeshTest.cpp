// Meshes and the shape builders, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/MeshBuilders.h"
#include "tests/support/Near.h"

namespace rr {
namespace {

using test::near;

// Checks mesh data and the shape builders by geometry worked out on the CPU. faceNormal() takes
// the cross product of two edges, so its direction follows the winding and its length is twice the
// triangle's area; the shape tests use the first to tell outside from inside and the sum of the
// vectors to tell whether a surface is closed. The Mesh tests then cover version counters, reuse
// of storage, bounds, normals and ids.
Vec3 faceNormal(const Mesh& m, std::size_t tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    return cross(v[t[tri * 3 + 1]] - v[t[tri * 3]], v[t[tri * 3 + 2]] - v[t[tri * 3]]);
}

TEST(MeshBuilders, ShapesAreClosedFaceOutwardAndHaveTheirSize) {
    struct Case {
        std::string name;
        Mesh mesh;
        Vec3 inside, center, extents;
        std::size_t triangles;
    };
    // Counts follow from the shapes: the cylinder with 12 sides has 24 side and 24 cap triangles,
    // the sphere 12 at each pole and 6 rows of 24. The last case asks for 1 side and gets 3, so x
    // runs from -0.5 to 1: centre 0.25, extent 0.75.
    Case cases[] = {
        {"box", makeBox({2, 4, 6}), {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, 12},
        {"wedge", makeRamp(8, 6, 2), {0, 0.5f, 1}, {0, 1, 0}, {3, 1, 4}, 8},
        {"slab", makeRamp(8, 6, 2, 0.5f), {0, 0.75f, 0}, {0, 0.75f, 0}, {3, 1.25f, 4}, 12},
        {"cylinder", makeCylinder(0.5f, 2, 12), {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 0.5f}, 48},
        {"sphere", makeSphere(1, 12, 8), {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 12 * 2 + 12 * 6 * 2},
        {"gem", makeGem(0.5f, 1, 8), {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 32},
        {"clamped cylinder", makeCylinder(1, 1, 1), {0, 0, 0}, {0.25f, 0, 0}, {0.75f, 0.5f, 0.866025f}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        ASSERT_EQ(m.triangleCount(), c.triangles);
        EXPECT_TRUE(m.indicesValid());
        EXPECT_EQ(m.normals().size(), m.vertexCount());
        EXPECT_EQ(m.uvs().size(), m.vertexCount());
        EXPECT_TRUE(m.colors().empty());
        EXPECT_TRUE(near(m.bounds().center, c.center));
        EXPECT_TRUE(near(m.bounds().extents, c.extents));
        // Outward: each face's normal points away from a point inside the shape. Closed: the area
        // vectors of all faces add up to zero.
        Vec3 total{};
        for (std::size_t i = 0; i < m.triangleCount(); ++i) {
            Vec3 n = faceNormal(m, i);
            // Added before slivers are skipped, so the sum covers every face. A missing face would
            // leave its own area vector over.
            total += n;
            // A triangle with almost no area has no usable direction, and normalising it would
            // make the checks below meaningless.
            if (lengthSquared(n) < 1e-12f) continue;  // the sliver at a pole
            const auto& v = m.vertices();
            const auto& t = m.triangles();
            Vec3 centroid = (v[t[i * 3]] + v[t[i * 3 + 1]] + v[t[i * 3 + 2]]) / 3.0f;
            EXPECT_GT(dot(n, centroid - c.inside), 0.0f) << "triangle " << i;
            // The first corner's stored normal must be that of the face, so even the cylinder and
            // the sphere are shaded flat.
            EXPECT_TRUE(near(m.normals()[m.triangles()[i * 3]], normalized(n), 1e-3f)) << "triangle " << i;
        }
        EXPECT_TRUE(near(total, {0, 0, 0}, 1e-3f));
    }
}

TEST(MeshBuilders, TheWedgeSlopeRisesAlongForward) {
    Mesh ramp = makeRamp(20, 4, 5);
    // Square to the slope, which rises 5 over a run of 20: (0, 20, -5) and (0, 5, 20) have a dot
    // product of 100 - 100 = 0.
    Vec3 slope = normalized(Vec3{0, 20, -5});
    int slopeVertices = 0;
    for (std::size_t i = 0; i < ramp.vertexCount(); ++i)
        if (near(ramp.normals()[i], slope)) {
            ++slopeVertices;
            const Vec3 v = ramp.vertices()[i];
            EXPECT_NEAR(v.y, (v.z + 10) / 20 * 5, 1e-4f);  // on the line from (z -10, y 0) to (z 10, y 5)
        }
    // One quad with four vertices of its own; sharing them with the sides would bend their
    // normals.
    EXPECT_EQ(slopeVertices, 4);
}

TEST(MeshBuilders, PlaneGridIsSharedRowAfterRowFacingUp) {
    Mesh grid = makePlaneGrid(4, 3, 8, 6);
    // 4 by 3 cells need 5 by 4 vertices. A vertex's index is row * 5 + column, so 5 starts the
    // second row, one cell of 2 further along z, and 19 is the far corner.
    ASSERT_EQ(grid.vertexCount(), 5u * 4u);
    EXPECT_EQ(grid.triangleCount(), 4u * 3u * 2u);
    EXPECT_TRUE(near(grid.vertices()[0], {-4, 0, -3}));
    EXPECT_TRUE(near(grid.vertices()[1], {-2, 0, -3}));
    EXPECT_TRUE(near(grid.vertices()[5], {-4, 0, -1}));
    EXPECT_TRUE(near(grid.vertices()[19], {4, 0, 3}));
    for (std::size_t i = 0; i < grid.triangleCount(); ++i) {
        Vec3 n = normalized(faceNormal(grid, i));
        EXPECT_TRUE(near(n, {0, 1, 0})) << i;
    }
    EXPECT_TRUE(near(grid.bounds().extents, {4, 0, 3}));
    // Counts out of range are clamped to at least one cell.
    Mesh tiny = makePlaneGrid(0, -5, 1, 1);
    EXPECT_EQ(tiny.vertexCount(), 4u);
    EXPECT_EQ(tiny.triangleCount(), 2u);
}

TEST(Mesh, EveryChangeBumpsTheVersionOfItsArrayOnly) {
    Mesh m = makePlaneGrid(2, 2, 2, 2);
    struct Versions {
        std::uint32_t all, vertices, colors, uvs, triangles;
    };
    auto now = [&] {
        return Versions{m.version(), m.verticesVersion(), m.colorsVersion(), m.uvsVersion(), m.trianglesVersion()};
    };
    // The arrays are set back with the values they came from, so a setter must count as a change
    // even when the content is equal.
    std::vector<Vec3> v = m.vertices();
    std::vector<Color> c(m.vertexCount(), Color{1, 0, 0, 1});
    std::vector<Vec2> uv = m.uvs();
    std::vector<std::uint32_t> t = m.triangles();
    struct Step {
        const char* what;
        std::function<void()> change;
        int vertices, colors, uvs, triangles;
    };
    // The numbers are how far each array's counter must move. Recalculating normals moves none of
    // the four, only the overall version.
    const Step steps[] = {
        {"vertices", [&] { m.setVertices(v); }, 1, 0, 0, 0},
        {"colors", [&] { m.setColors(c); }, 0, 1, 0, 0},
        {"uvs", [&] { m.setUvs(uv); }, 0, 0, 1, 0},
        {"triangles", [&] { m.setTriangles(t); }, 0, 0, 0, 1},
        {"normals", [&] { m.recalculateNormals(); }, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        Versions before = now();
        s.change();
        Versions after = now();
        // The overall version only has to grow, while each array's own counter must move by
        // exactly 0 or 1.
        EXPECT_GT(after.all, before.all) << s.what;
        EXPECT_EQ(after.vertices - before.vertices, static_cast<std::uint32_t>(s.vertices)) << s.what;
        EXPECT_EQ(after.colors - before.colors, static_cast<std::uint32_t>(s.colors)) << s.what;
        EXPECT_EQ(after.uvs - before.uvs, static_cast<std::uint32_t>(s.uvs)) << s.what;
        EXPECT_EQ(after.triangles - before.triangles, static_cast<std::uint32_t>(s.triangles)) << s.what;
    }
}

TEST(Mesh, RewritingVerticesOfTheSameSizeReusesStorageAndUpdatesBounds) {
    Mesh m = makePlaneGrid(8, 8, 8, 8);
    std::vector<Vec3> v = m.vertices();
    // Compared after the rewrite: an unchanged address shows that the array was filled in place.
    const Vec3* storage = m.vertices().data();
    for (Vec3& p : v) p.y = 2.0f;
    // One low corner stretches the bounds: y from -1 to 2 gives centre 0.5 and extent 1.5.
    v[0].y = -1.0f;
    m.setVertices(v);
    EXPECT_EQ(m.vertices().data(), storage);
    EXPECT_TRUE(near(m.bounds().center, {0, 0.5f, 0}));
    EXPECT_TRUE(near(m.bounds().extents, {4, 1.5f, 4}));
}

TEST(Mesh, RecalculatedNormalsAverageTheTrianglesAndSkipBadIndices) {
    // A roof: two slopes meeting at a ridge along z; a vertex shared by both gets their
    // area-weighted mean (ridge vertex 1 touches one left and two right triangles).
    Mesh roof;
    const Vec3 v[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 1}, {0, 1, 1}, {1, 0, 1}};
    roof.setVertices(v);
    // The last triangle names vertex 7 of 6. It makes the indices invalid, yet must leave the
    // normals of vertices 0 and 1 untouched.
    const std::uint32_t t[] = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 0, 1, 7};
    roof.setTriangles(t);
    EXPECT_FALSE(roof.indicesValid());
    roof.recalculateNormals();
    ASSERT_EQ(roof.normals().size(), 6u);
    EXPECT_TRUE(near(roof.normals()[0], normalized(Vec3{-1, 1, 0})));
    // One left face (-1, 1, 0) and two right faces (1, 1, 0) add up to (1, 3, 0) before
    // normalising.
    EXPECT_TRUE(near(roof.normals()[1], normalized(Vec3{1, 3, 0})));
    EXPECT_TRUE(near(roof.normals()[5], normalized(Vec3{1, 1, 0})));

    // A trailing partial triangle is dropped.
    const std::uint32_t partial[] = {0, 1, 2, 3, 4};
    roof.setTriangles(partial);
    // Five indices hold one whole triangle. The bad index went with the old list, so the mesh is
    // valid again.
    EXPECT_EQ(roof.triangles().size(), 3u);
    EXPECT_TRUE(roof.indicesValid());
    // Colours count only with one per vertex.
    const Color two[] = {{}, {}};
    roof.setColors(two);
    EXPECT_FALSE(roof.hasColors());
}

TEST(Mesh, FlatNormalsMatchTheAveragedOnesWhenNoVertexIsShared) {
    // Two tilted triangles with three vertices each, and one naming a vertex that does not exist.
    Mesh flat;
    const Vec3 v[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {3, 2, 0}};
    flat.setVertices(v);
    // Each vertex belongs to one valid triangle, so averaging has nothing to mix; both methods
    // must skip the third.
    const std::uint32_t t[] = {0, 1, 2, 3, 4, 5, 0, 1, 9};
    flat.setTriangles(t);
    flat.recalculateNormals();
    // A copy, since the next call replaces the normals in the mesh.
    const std::vector<Vec3> averaged = flat.normals();
    flat.recalculateFlatNormals();
    ASSERT_EQ(flat.normals().size(), averaged.size());
    for (std::size_t i = 0; i < averaged.size(); ++i) EXPECT_TRUE(near(flat.normals()[i], averaged[i])) << "vertex " << i;
    // The first face points along (0, 1, -1), the second along (-2, 1, 0).
    EXPECT_FALSE(near(flat.normals()[0], flat.normals()[3])) << "each triangle keeps its own";
}

TEST(Mesh, IdsAreUniqueAcrossCopiesAndMoves) {
    Mesh a = makeBox();
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.vertices().size(), b.vertices().size());
    std::uint64_t aid = a.id();
    // A move carries the id along with the content, whereas the copy above got a new one; the
    // emptied mesh must then take another id so that no two share one.
    Mesh c = std::move(a);
    EXPECT_EQ(c.id(), aid);
    EXPECT_NE(a.id(), aid);  // NOLINT(bugprone-use-after-move): the moved-from mesh is reset
    EXPECT_EQ(a.vertexCount(), 0u);
    std::uint32_t before = b.version();
    b = c;
    EXPECT_GT(b.version(), before);  // same id, new content: the GPU copy must be refreshed
    EXPECT_EQ(Mesh().bounds().extents, (Vec3{0, 0, 0}));
}

} // namespace
} // namespace rr
