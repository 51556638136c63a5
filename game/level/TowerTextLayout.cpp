/*
 * Flattens points on the tower's walls to two dimensions and decides whether label outlines there
 * collide. The overlap test looks for an edge normal of either outline along which the two shadows
 * leave each other clear. A wall compares a candidate with every outline it remembers, but adding
 * does no test, so callers ask isFree first.
 */
#include "game/level/TowerTextLayout.h"

#include <algorithm>
#include <limits>

namespace rr {

Vec2 wallCoordinates(int side, Vec3 world) {
    // The mask wraps side numbers, so 5 counts as 1. The horizontal coordinate grows from 0 to 20
    // along the travel direction: on side 1, z = -15 gives 5.
    switch (side & 3) {
    case 0: return {world.x, world.y};
    case 1: return {world.z + 20.0f, world.y};
    case 2: return {20.0f - world.x, world.y};
    default: return {-world.z, world.y};
    }
}

namespace {

// The outlines' shadows on an axis, and whether the two leave a gap there.
bool separatedAlong(Vec2 axis, const WallOutline& a, const WallOutline& b) {
    constexpr float kHuge = std::numeric_limits<float>::max();
    float aLo = kHuge, aHi = -kHuge, bLo = kHuge, bHi = -kHuge;
    for (Vec2 p : a) {
        const float d = p.x * axis.x + p.y * axis.y;
        aLo = std::min(aLo, d);
        aHi = std::max(aHi, d);
    }
    for (Vec2 p : b) {
        const float d = p.x * axis.x + p.y * axis.y;
        bLo = std::min(bLo, d);
        bHi = std::max(bHi, d);
    }
    // Equality counts as separated, which lets labels touch edge to edge.
    return aHi <= bLo || bHi <= aLo;
}

bool separatedByAnEdgeOf(const WallOutline& edges, const WallOutline& a, const WallOutline& b) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Vec2 from = edges[i], to = edges[(i + 1) % edges.size()];
        // The edge turned by a quarter is its normal; it needs no unit length, since both shadows
        // stretch by the same factor.
        if (separatedAlong({from.y - to.y, to.x - from.x}, a, b)) return true;
    }
    return false;
}

} // namespace

bool outlinesOverlap(const WallOutline& a, const WallOutline& b) {
    // Two convex shapes are apart exactly when the normal of one of their edges separates them.
    return !separatedByAnEdgeOf(a, a, b) && !separatedByAnEdgeOf(b, a, b);
}

bool TowerTextWall::isFree(const WallOutline& outline) const {
    for (int i = 0; i < count_; ++i)
        if (outlinesOverlap(placed_[static_cast<std::size_t>(i)], outline)) return false;
    return true;
}

void TowerTextWall::add(const WallOutline& outline) {
    if (count_ < kMaxLabels) placed_[static_cast<std::size_t>(count_++)] = outline;
}

} // namespace rr
