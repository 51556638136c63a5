/*
 * Bakes simple shapes into single meshes and keeps their faces turned outward. MeshBatch appends
 * transformed parts to parallel lists of vertices, colours and texture coordinates, plus indices
 * into them, and build copies the lists into a mesh. The frustum and prism makers instead emit
 * loose triangles, each turned away from a point inside the shape, so they need not care about
 * winding. Normals are recalculated at the end in both routes.
 */
#include "game/scenes/MeshKit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/render/MeshBuilders.h"

namespace rr::art {

namespace {

// Determinant of the upper-left 3 x 3 part, leaving out translation. Its sign tells whether the
// matrix mirrors: a scale of (-1, 1, 1) gives -1.
float determinant3(const Mat4& m) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Adds a triangle turned so that it faces away from a point inside the shape.
void outwardTri(std::vector<Vec3>& v, std::vector<std::uint32_t>& t, Vec3 inside, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 centre = (a + b + c) / 3.0f;
    // A negative dot product means the face normal points towards the inside point; swapping two
    // corners reverses the winding. This holds for convex shapes, where one inside point serves
    // all faces.
    if (dot(cross(b - a, c - a), centre - inside) < 0) std::swap(b, c);
    const auto base = static_cast<std::uint32_t>(v.size());
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
    t.insert(t.end(), {base, base + 1, base + 2});
}

// The lists passed in share no vertices between triangles, so the recalculated normals stay flat
// per face and the low-poly edges stay hard.
Mesh fromLists(const std::vector<Vec3>& v, const std::vector<std::uint32_t>& t) {
    Mesh m;
    m.setVertices(v);
    m.setTriangles(t);
    m.recalculateNormals();
    return m;
}

} // namespace

void MeshBatch::add(const Mesh& part, const Mat4& m, Color c) {
    // Indices in a part start at 0, so they are shifted by the vertices already collected. This
    // must be read before the part's own vertices go in.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (Vec3 p : part.vertices()) {
        vertices_.push_back(transformPoint(m, p));
        colors_.push_back(c);
    }
    // A part without texture coordinates is padded with default ones, keeping uvs_ as long as
    // vertices_ for the parts that follow.
    if (part.hasUvs())
        uvs_.insert(uvs_.end(), part.uvs().begin(), part.uvs().end());
    else
        uvs_.resize(vertices_.size());
    // Mirroring reverses the winding, so the last two corners of each triangle are swapped back
    // below.
    const bool mirrored = determinant3(m) < 0;
    const auto& tris = part.triangles();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        triangles_.push_back(base + tris[i]);
        triangles_.push_back(base + (mirrored ? tris[i + 2] : tris[i + 1]));
        triangles_.push_back(base + (mirrored ? tris[i + 1] : tris[i + 2]));
    }
}

void MeshBatch::box(Vec3 size, Vec3 position, Color c, Vec3 eulerDegrees) {
    // A unit box lets the size serve as the scale in the matrix.
    const Mesh unit = makeBox({1, 1, 1});
    add(unit, trs(position, fromEuler(eulerDegrees), size), c);
}

Mesh MeshBatch::build() const {
    Mesh m;
    m.setVertices(vertices_);
    m.setColors(colors_);
    m.setUvs(uvs_);
    m.setTriangles(triangles_);
    m.recalculateNormals();
    return m;
}

Mesh makeFrustum(float r0, float r1, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    const float hh = height * 0.5f;
    std::vector<Vec3> v;
    std::vector<std::uint32_t> t;
    const Vec3 inside{0, 0, 0};
    const auto at = [&](float r, float y, int i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3{r * std::cos(a), y, r * std::sin(a)};
    };
    for (int i = 0; i < segments; ++i) {
        const Vec3 b0 = at(r0, -hh, i), b1 = at(r0, -hh, i + 1), u0 = at(r1, hh, i), u1 = at(r1, hh, i + 1);
        // A top radius of 0 gives a cone: one side triangle per segment and no top cap, as the
        // quad's second triangle would have no area.
        if (r1 > 0) {
            outwardTri(v, t, inside, b0, u0, u1);
            outwardTri(v, t, inside, b0, u1, b1);
            outwardTri(v, t, inside, {0, hh, 0}, u0, u1);
        } else {
            outwardTri(v, t, inside, b0, {0, hh, 0}, b1);
        }
        if (r0 > 0) outwardTri(v, t, inside, {0, -hh, 0}, b0, b1);
    }
    return fromLists(v, t);
}

Mesh makePrism(std::span<const Vec2> outline, float depth) {
    std::vector<Vec3> v;
    std::vector<std::uint32_t> t;
    if (outline.size() < 3) return fromLists(v, t);
    Vec2 c{};
    for (Vec2 p : outline) c = c + p;
    // The average of the corners lies inside a convex outline; it serves both as the hub of the
    // two end caps and as the inside point.
    c = c / static_cast<float>(outline.size());
    const float hz = depth * 0.5f;
    const Vec3 inside{c.x, c.y, 0};
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        outwardTri(v, t, inside, {a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz});
        outwardTri(v, t, inside, {a.x, a.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz});
        outwardTri(v, t, inside, {c.x, c.y, -hz}, {a.x, a.y, -hz}, {b.x, b.y, -hz});
        outwardTri(v, t, inside, {c.x, c.y, hz}, {a.x, a.y, hz}, {b.x, b.y, hz});
    }
    return fromLists(v, t);
}

Mesh transformed(const Mesh& mesh, const Mat4& m) {
    MeshBatch b;
    b.add(mesh, m, Color{1, 1, 1, 1});
    Mesh out = b.build();
    // The batch needs some colour per vertex; the white is dropped again here. Colours on the
    // source mesh are not carried over either.
    out.setColors({});
    return out;
}

Mesh jitteredGrid(int cellsX, int cellsZ, float sizeX, float sizeZ, float amount, std::uint64_t seed) {
    const Mesh grid = makePlaneGrid(cellsX, cellsZ, sizeX, sizeZ);
    Random random(seed);
    std::vector<Vec3> shared = grid.vertices();
    // Heights change while the vertices are still shared, so neighbouring triangles move together.
    // Doing it after the split below would tear gaps between them.
    for (Vec3& p : shared) p.y += random.range(-amount, amount);
    std::vector<Vec3> v;
    std::vector<std::uint32_t> t;
    const auto& tris = grid.triangles();
    v.reserve(tris.size());
    t.reserve(tris.size());
    for (std::uint32_t index : tris) {
        t.push_back(static_cast<std::uint32_t>(v.size()));
        v.push_back(shared[index]);
    }
    return fromLists(v, t);
}

} // namespace rr::art
