/*
 * Builds low-poly solids and a flat grid as Mesh objects from a few measurements. Each solid works
 * out its corners and passes them face by face to a FaceBuilder, which compares every face with a
 * point inside the shape, flips it if needed and gives it vertices of its own. finish() then
 * copies the collected arrays into a Mesh. The grid shares vertices between cells and fixes its
 * index order by hand, since a flat sheet has no inside to compare with.
 */
#include "engine/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rr {

namespace {

// Collects unshared faces and turns each one so its normal points away from a point inside
// the (convex) shape; listing corners in either order is then fine.
struct FaceBuilder {
    // Must lie strictly inside the shape and be set before the first face is added; from a point
    // on a face's own plane, facesOut() could not tell the two sides apart.
    Vec3 inside;
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> t;

    // Zero counts as outward, so a face collapsed to a line keeps its corner order.
    bool facesOut(Vec3 a, Vec3 b, Vec3 c) const {
        Vec3 centre = (a + b + c) / 3.0f;
        return dot(cross(b - a, c - a), centre - inside) >= 0.0f;
    }
    void tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {0, 0}, Vec2 ub = {0.5f, 1}, Vec2 uc = {1, 0}) {
        if (!facesOut(a, b, c)) {
            std::swap(b, c);
            std::swap(ub, uc);
        }
        Vec3 normal = normalized(cross(b - a, c - a));
        auto base = static_cast<std::uint32_t>(v.size());
        for (auto [p, q] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
            v.push_back(p);
            n.push_back(normal);
            uv.push_back(q);
        }
        t.insert(t.end(), {base, base + 1, base + 2});
    }
    // Corners in order around the quad (either direction).
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Vec2 ua{0, 0}, ub{0, 1}, uc{1, 1}, ud{1, 0};
        if (!facesOut(a, b, c)) {
            // Swapping two opposite corners walks the quad the other way round and keeps a-c as
            // the diagonal; the uvs move with their corners.
            std::swap(b, d);
            std::swap(ub, ud);
        }
        Vec3 normal = normalized(cross(b - a, c - a));
        // If a, b and c lie on one line, the first half has no direction of its own, so the other
        // half a, c, d supplies the normal.
        if (normal == Vec3{}) normal = normalized(cross(c - a, d - a));
        auto base = static_cast<std::uint32_t>(v.size());
        for (auto [p, q] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}, std::pair{d, ud}}) {
            v.push_back(p);
            n.push_back(normal);
            uv.push_back(q);
        }
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Mesh finish() {
        Mesh m;
        m.setVertices(v);
        m.setNormals(n);
        m.setUvs(uv);
        m.setTriangles(t);
        return m;
    }
};

// Point i of count around the y axis, starting on +x and turning towards +z: i = 1 of 4 gives (0,
// y, radius). i = count comes back to the start, up to rounding.
Vec3 ring(float radius, float y, int i, int count) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

} // namespace

Mesh makeBox(Vec3 size) {
    Vec3 h = size * 0.5f;
    FaceBuilder b{{0, 0, 0}, {}, {}, {}, {}};
    auto c = [&](int x, int y, int z) { return Vec3{x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z}; };
    b.quad(c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0));  // -z
    b.quad(c(0, 0, 1), c(0, 1, 1), c(1, 1, 1), c(1, 0, 1));  // +z
    b.quad(c(0, 0, 0), c(0, 1, 0), c(0, 1, 1), c(0, 0, 1));  // -x
    b.quad(c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1));  // +x
    b.quad(c(0, 0, 0), c(0, 0, 1), c(1, 0, 1), c(1, 0, 0));  // -y
    b.quad(c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0));  // +y
    return b.finish();
}

Mesh makeRamp(float length, float width, float rise, float thickness) {
    float hl = length * 0.5f, hw = width * 0.5f;
    // Written as a negation so that a NaN thickness also takes the wedge, as zero and negative
    // ones do.
    if (!(thickness > 0.0f)) {
        // Wedge: cross-section (z, y) = (-hl, 0), (hl, 0), (hl, rise).
        FaceBuilder b{{0, rise / 3.0f, hl / 3.0f}, {}, {}, {}, {}};
        // The inside point above is the centroid of the triangular cross-section: heights 0, 0 and
        // rise average to rise / 3, and z values -hl, hl and hl to hl / 3.
        Vec3 l0{-hw, 0, -hl}, l1{-hw, 0, hl}, l2{-hw, rise, hl};
        Vec3 r0{hw, 0, -hl}, r1{hw, 0, hl}, r2{hw, rise, hl};
        b.quad(l0, l2, r2, r0);  // slope
        b.quad(l0, l1, r1, r0);  // bottom
        b.quad(l1, l2, r2, r1);  // high end
        b.tri(l0, l1, l2);
        b.tri(r0, r1, r2);
        return b.finish();
    }
    // The height is the mean of the four cross-section corners 0, rise, -thickness and rise -
    // thickness: rise 2 with thickness 0.5 gives 0.75.
    FaceBuilder b{{0, (rise - thickness) * 0.5f, 0}, {}, {}, {}, {}};
    Vec3 lt0{-hw, 0, -hl}, lt1{-hw, rise, hl}, lb0{-hw, -thickness, -hl}, lb1{-hw, rise - thickness, hl};
    Vec3 rt0{hw, 0, -hl}, rt1{hw, rise, hl}, rb0{hw, -thickness, -hl}, rb1{hw, rise - thickness, hl};
    b.quad(lt0, lt1, rt1, rt0);  // top
    b.quad(lb0, lb1, rb1, rb0);  // underside
    b.quad(lt0, lb0, rb0, rt0);  // low end
    b.quad(lt1, lb1, rb1, rt1);  // high end
    b.quad(lt0, lt1, lb1, lb0);  // left side
    b.quad(rt0, rt1, rb1, rb0);  // right side
    return b.finish();
}

Mesh makeCylinder(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    float hh = height * 0.5f;
    FaceBuilder b{{0, 0, 0}, {}, {}, {}, {}};
    for (int i = 0; i < segments; ++i) {
        Vec3 a0 = ring(radius, -hh, i, segments), a1 = ring(radius, -hh, i + 1, segments);
        Vec3 b0 = ring(radius, hh, i, segments), b1 = ring(radius, hh, i + 1, segments);
        b.quad(a0, b0, b1, a1);
        b.tri({0, hh, 0}, b0, b1);
        b.tri({0, -hh, 0}, a0, a1);
    }
    return b.finish();
}

Mesh makeSphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 128);
    FaceBuilder b{{0, 0, 0}, {}, {}, {}, {}};
    auto at = [&](int ringIndex, int i) {
        float polar = kPi * static_cast<float>(ringIndex) / static_cast<float>(rings);
        return ring(radius * std::sin(polar), radius * std::cos(polar), i, segments);
    };
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            Vec3 a0 = at(r, i), a1 = at(r, i + 1), b0 = at(r + 1, i), b1 = at(r + 1, i + 1);
            // At a pole one edge of the quad shrinks to a point, so a single triangle to the exact
            // pole replaces it. With at least 2 rings no row touches both poles.
            if (r == 0)
                b.tri({0, radius, 0}, b0, b1);
            else if (r == rings - 1)
                b.tri({0, -radius, 0}, a0, a1);
            else
                b.quad(a0, b0, b1, a1);
        }
    }
    return b.finish();
}

Mesh makeGem(float radius, float height, int facets) {
    facets = std::clamp(facets, 3, 64);
    float top = height * 0.5f, bottom = -height * 0.5f;
    // Height 1 puts the top at 0.5, the girdle at 0.15 and the tip at -0.5; the inside point then
    // sits at -0.175, halfway between girdle and tip.
    float girdle = top - height * 0.35f;
    float table = radius * 0.6f;
    FaceBuilder b{{0, (girdle + bottom) * 0.5f, 0}, {}, {}, {}, {}};
    for (int i = 0; i < facets; ++i) {
        Vec3 g0 = ring(radius, girdle, i, facets), g1 = ring(radius, girdle, i + 1, facets);
        Vec3 t0 = ring(table, top, i, facets), t1 = ring(table, top, i + 1, facets);
        b.quad(g0, t0, t1, g1);
        b.tri({0, top, 0}, t0, t1);
        b.tri({0, bottom, 0}, g0, g1);
    }
    return b.finish();
}

Mesh makePlaneGrid(int cellsX, int cellsZ, float sizeX, float sizeZ) {
    cellsX = std::clamp(cellsX, 1, 1024);
    cellsZ = std::clamp(cellsZ, 1, 1024);
    const int rowLength = cellsX + 1;
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> t;
    v.reserve(static_cast<std::size_t>(rowLength) * (cellsZ + 1));
    for (int j = 0; j <= cellsZ; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cellsX);
            float w = static_cast<float>(j) / static_cast<float>(cellsZ);
            v.push_back({(u - 0.5f) * sizeX, 0, (w - 0.5f) * sizeZ});
            n.push_back({0, 1, 0});
            uv.push_back({u, w});
        }
    }
    t.reserve(static_cast<std::size_t>(cellsX) * cellsZ * 6);
    for (int j = 0; j < cellsZ; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            // With cellsX = 2 a row has 3 vertices, so cell (1, 1) gets p00 = 4, p10 = 5, p01 = 7
            // and p11 = 8.
            auto p00 = static_cast<std::uint32_t>(j * rowLength + i);
            std::uint32_t p10 = p00 + 1, p01 = p00 + rowLength, p11 = p01 + 1;
            // For positive sizes this order makes both triangles face +y, in line with the fixed
            // normals; swapping two indices would turn a triangle face down.
            t.insert(t.end(), {p00, p01, p11, p00, p11, p10});
        }
    }
    Mesh m;
    m.setVertices(v);
    m.setNormals(n);
    m.setUvs(uv);
    m.setTriangles(t);
    return m;
}

} // namespace rr
