#pragma once
// Name labels on one wall of the tower, kept apart: a label's outline is tested against the
// labels already on that wall before it is put up.

#include <array>

#include "engine/base/Math.h"

namespace rr {

/// A label's outline on its wall: four corners in wall coordinates (along the side's travel, height).
using WallOutline = std::array<Vec2, 4>;

/// Wall coordinates of a world point on the outer wall of side `side` (0 to 3).
Vec2 wallCoordinates(int side, Vec3 world);

/// Whether two convex outlines share any area; outlines that only touch do not.
bool outlinesOverlap(const WallOutline& a, const WallOutline& b);

/// The labels put up on one wall so far (a side has at most three).
class TowerTextWall {
public:
    static constexpr int kMaxLabels = 3;
    /// The outline overlaps none of the labels on the wall.
    bool isFree(const WallOutline& outline) const;
    /// Puts a label's outline up; beyond kMaxLabels it is not remembered.
    void add(const WallOutline& outline);

private:
    std::array<WallOutline, kMaxLabels> placed_{};
    int count_ = 0;
};

} // namespace rr
