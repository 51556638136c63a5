#pragma once
// Low-poly shapes for the tower, the car, gems and water. Every shape is centred on its local
// origin unless said otherwise, with outward-facing (clockwise) triangles, per-face normals and
// uvs; vertex colours are left empty (white). Out-of-range counts are clamped, never rejected.

#include "engine/render/Mesh.h"

namespace rr {

/// Box of the given full size (default 1 x 1 x 1); 24 vertices, 12 triangles.
Mesh makeBox(Vec3 size = {1, 1, 1});

/// Ramp climbing along +z: the top surface runs from height 0 at z = -length/2 to height rise at
/// z = +length/2, width along x. thickness 0 (default) gives a solid wedge down to y = 0;
/// thickness > 0 an inclined slab whose underside lies that far below the top.
Mesh makeRamp(float length, float width, float rise, float thickness = 0);

/// Cylinder along y, centred, with capped ends; segments clamped to 3..256 (default 12).
Mesh makeCylinder(float radius = 0.5f, float height = 2, int segments = 12);

/// Latitude-longitude sphere; segments clamped to 3..256 (default 12), rings to 2..128 (default 8).
Mesh makeSphere(float radius = 0.5f, int segments = 12, int rings = 8);

/// Cut gem: a flat table on a crown above the girdle, a pointed pavilion below; total height
/// along y, centred; facets clamped to 3..64 (default 8).
Mesh makeGem(float radius = 0.5f, float height = 1, int facets = 8);

/// Flat grid in the xz plane at y = 0 facing up, cellsX x cellsZ cells (each clamped to
/// 1..1024) over sizeX x sizeZ, centred. Vertices are shared and stored row after row
/// (z outer, x inner): (cellsX + 1) * (cellsZ + 1) of them, uvs 0..1 over the grid.
Mesh makePlaneGrid(int cellsX, int cellsZ, float sizeX, float sizeZ);

} // namespace rr
