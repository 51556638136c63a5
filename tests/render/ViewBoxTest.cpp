// A mesh's bounding box in view space: which boxes the frustum keeps, and how near and far they lie.

#include <gtest/gtest.h>

#include "engine/render/ViewBox.h"

namespace rr {
namespace {

TEST(ViewBox, DistancesFollowTheBoxThroughTurnAndStretch) {
    // A unit cube stretched to 2 x 40 x 2, turned 90 degrees about z (so it lies along x), centred
    // 10 in front of the eye.
    const Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    const Mat4 m = trs({0, 0, 10}, fromEuler({0, 0, 90}), {2, 40, 2});
    const ViewBox box = ViewBox::of(unit, m);
    EXPECT_NEAR(box.nearestDistance(), 9, 1e-4f);
    EXPECT_NEAR(box.farthestDistance(), length(Vec3{20, 1, 11}), 1e-3f);
    EXPECT_NEAR(box.diagonal(), 2 * length(Vec3{20, 1, 1}), 1e-3f);
    // The eye inside the box: nothing is nearer.
    EXPECT_NEAR(ViewBox::of(unit, trs({3, 0, 0}, {}, {10, 10, 10})).nearestDistance(), 0, 1e-5f);
}

TEST(ViewBox, APlaneKeepsWhatTouchesItsInsideOnly) {
    const Plane rightOfX5{{-1, 0, 0}, 5};  // inside: x <= 5
    const Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    struct Case {
        Vec3 position, scale;
        bool kept;
    };
    // A long thin pole standing at x = 6: a sphere around it would reach x = 5, the box does not.
    const Case cases[] = {{{6, 0, 0}, {0.2f, 30, 0.2f}, false},
                          {{5.4f, 0, 0}, {1, 1, 1}, true},
                          {{4, 0, 0}, {1, 1, 1}, true},
                          {{7, 0, 0}, {3.9f, 1, 1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ViewBox::of(unit, trs(c.position, {}, c.scale)).inside(&rightOfX5, 1), c.kept)
            << "at x " << c.position.x;
}

} // namespace
} // namespace rr
