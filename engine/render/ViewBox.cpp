/*
 * Carries a box into view space as a centre and three half edges, then answers plane tests and
 * distances from those four vectors alone. The eye is the origin there, so plain vector lengths
 * are distances from it.
 */
#include "engine/render/ViewBox.h"

#include <algorithm>
#include <cmath>

namespace rr {

ViewBox ViewBox::of(const Bounds& bounds, const Mat4& modelView) {
    ViewBox box;
    box.center = transformPoint(modelView, bounds.center);
    const float extents[3] = {bounds.extents.x, bounds.extents.y, bounds.extents.z};
    for (int i = 0; i < 3; ++i)
        box.axis[i] = Vec3{modelView.at(0, i), modelView.at(1, i), modelView.at(2, i)} * std::fabs(extents[i]);
    return box;
}

bool ViewBox::inside(const Plane* planes, int count) const {
    for (int k = 0; k < count; ++k) {
        const Plane& p = planes[k];
        // The farthest the box extends along the normal: a centre at -3 with reach 2 is outside,
        // at -1 it crosses the plane.
        const float reach = std::fabs(dot(p.n, axis[0])) + std::fabs(dot(p.n, axis[1])) + std::fabs(dot(p.n, axis[2]));
        if (dot(p.n, center) + p.d < -reach) return false;
    }
    return true;
}

float ViewBox::nearestDistance() const {
    // Walk from the centre towards the eye along each axis, as far as the box reaches.
    Vec3 nearest = center;
    for (const Vec3& a : axis) {
        const float half = length(a);
        if (half <= 0) continue;
        const Vec3 u = a / half;
        // With the centre 5 along u and half 2, the step is -2, leaving 3.
        nearest = nearest + u * std::clamp(-dot(center, u), -half, half);
    }
    return length(nearest);
}

float ViewBox::farthestDistance() const {
    Vec3 corner = center;
    for (const Vec3& a : axis) corner = corner + (dot(center, a) >= 0 ? a : a * -1.0f);
    return length(corner);
}

float ViewBox::diagonal() const {
    float longest = 0;
    // Opposite corners share a diagonal, so fixing axis[0]'s sign leaves four cases.
    for (float sy : {1.0f, -1.0f})
        for (float sz : {1.0f, -1.0f}) longest = std::max(longest, length(axis[0] + axis[1] * sy + axis[2] * sz));
    return 2 * longest;
}

} // namespace rr
