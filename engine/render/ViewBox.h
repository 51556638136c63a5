#pragma once
// A mesh's bounding box carried into view space by its model-view matrix (renderer internals):
// tighter than a sphere around it, so a tall thin tower or a wide flat sea keeps its own shape
// for the frustum test, the draw order and the fog the renderer picks.

#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

namespace rr {

/// A plane in view space: points p with dot(n, p) + d >= 0 lie inside.
struct Plane {
    Vec3 n;
    float d = 0;
};

struct ViewBox {
    Vec3 center;   ///< view space
    Vec3 axis[3];  ///< half edges: the box holds center + sum of t_i * axis[i] for t_i in -1..1

    /// The mesh's bounds moved by modelView (any affine matrix).
    static ViewBox of(const Bounds& bounds, const Mat4& modelView);
    /// False when the box lies wholly outside one of the planes.
    bool inside(const Plane* planes, int count) const;
    /// Distance from the eye (the origin) to the box's nearest point; 0 with the eye inside.
    /// Exact for boxes whose axes stay at right angles (rotation and scale), close otherwise.
    float nearestDistance() const;
    /// Distance from the eye to the box's farthest corner.
    float farthestDistance() const;
    /// Length of the box's longest diagonal: no segment inside the box is longer.
    float diagonal() const;
};

} // namespace rr
