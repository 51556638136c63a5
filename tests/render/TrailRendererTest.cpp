// Trail points and the strip they make, driven by the real frame loop, without GL.
#include "engine/render/TrailRenderer.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

struct Trails : EngineFixture {
    SceneObject* car = nullptr;
    TrailRenderer* trail = nullptr;
    void make(int capacity = 128) {
        car = engine.create("Car");
        trail = car->addComponent<TrailRenderer>(capacity);
        trail->minVertexDistance = 0.1f;
    }
    void driveTo(Vec3 p) {
        car->transform().setPosition(p);
        engine.frame(1.0 / 60.0);
    }
};

TEST_F(Trails, PointsFollowTheObjectAndExpireAfterTheirTime) {
    make();
    trail->time = 0.5f;
    for (int i = 0; i < 10; ++i) driveTo({static_cast<float>(i), 0, 0});
    EXPECT_EQ(trail->pointCount(), 10);
    EXPECT_EQ(trail->point(0), (Vec3{9, 0, 0}));
    EXPECT_EQ(trail->point(9), (Vec3{0, 0, 0}));
    // Moving less than minVertexDistance adds no point.
    driveTo({9.05f, 0, 0});
    EXPECT_EQ(trail->pointCount(), 10);
    // Standing still: points older than half a second go, the newest last.
    frames(26);
    EXPECT_LT(trail->pointCount(), 10);
    EXPECT_GT(trail->pointCount(), 0);
    EXPECT_EQ(trail->point(0), (Vec3{9, 0, 0}));
    // Once all have gone, only a point where the car stands is left.
    frames(20);
    ASSERT_EQ(trail->pointCount(), 1);
    EXPECT_EQ(trail->point(0), (Vec3{9.05f, 0, 0}));
    std::vector<WorldVertex> strip;
    trail->buildStrip({0, 0, -10}, strip);
    ASSERT_EQ(strip.size(), 6u);
    for (int k : {0, 3})  // both triangles have no area: nothing shows
        EXPECT_NEAR(length(cross(strip[k + 1].position - strip[k].position, strip[k + 2].position - strip[k].position)),
                    0, 1e-6f);
}

TEST_F(Trails, AFullRingDropsTheOldestPoint) {
    make(4);
    trail->time = 100;
    for (int i = 0; i < 10; ++i) driveTo({0, 0, static_cast<float>(i)});
    ASSERT_EQ(trail->pointCount(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(trail->point(k), (Vec3{0, 0, static_cast<float>(9 - k)}));
}

TEST_F(Trails, NotEmittingAddsNothingAndSwitchingOnStartsAfresh) {
    make();
    trail->time = 100;
    for (int i = 0; i < 5; ++i) driveTo({static_cast<float>(i), 0, 0});
    trail->emitting = false;
    for (int i = 5; i < 10; ++i) driveTo({static_cast<float>(i), 0, 0});
    EXPECT_EQ(trail->pointCount(), 5);
    std::vector<WorldVertex> strip;
    trail->buildStrip({0, 0, -10}, strip);
    EXPECT_EQ(strip.size(), 4u * 6u);  // no head while not emitting: 5 points, 4 segments

    trail->emitting = true;
    trail->setEnabled(false);
    trail->setEnabled(true);
    EXPECT_EQ(trail->pointCount(), 0);
    driveTo({50, 0, 0});
    EXPECT_EQ(trail->pointCount(), 1);
    trail->clear();
    EXPECT_EQ(trail->pointCount(), 0);
    strip.clear();
    trail->buildStrip({0, 0, -10}, strip);
    EXPECT_TRUE(strip.empty());
}

TEST_F(Trails, TheStripCarriesTheGradientAndWidthFromHeadToTail) {
    make();
    trail->time = 100;
    trail->startWidth = 2;
    trail->endWidth = 0;
    const ColorKey colours[] = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
    const AlphaKey alphas[] = {{0, 0}, {1, 0.5f}, {0, 1}};
    trail->colorGradient.setKeys(colours, alphas);
    // Head at x = 4, tail at x = 0; the points are unevenly spaced.
    for (float x : {0.0f, 1.0f, 3.0f, 4.0f}) driveTo({x, 0, 0});

    std::vector<WorldVertex> strip;
    trail->buildStrip({2, 0, -10}, strip);
    // Head point + 4 kept points (the newest sits on the head): 4 segments of 6 vertices.
    ASSERT_EQ(strip.size(), 24u);
    auto centre = [](const WorldVertex& a, const WorldVertex& b) { return (a.position + b.position) * 0.5f; };
    // Vertices 1 and 2 of segment k are the left and right edge at strip point k + 1.
    struct Expect {
        int segment;
        float x, t;
    };
    for (Expect e : {Expect{0, 4, 0}, Expect{1, 3, 0.25f}, Expect{2, 1, 0.75f}}) {
        const WorldVertex& left = strip[static_cast<std::size_t>(e.segment) * 6 + 1];
        const WorldVertex& right = strip[static_cast<std::size_t>(e.segment) * 6 + 2];
        SCOPED_TRACE(e.x);
        EXPECT_NEAR(centre(left, right).x, e.x, 1e-5f);
        Color want = trail->colorGradient.evaluate(e.t);
        EXPECT_NEAR(left.color.r, want.r, 1e-5f);
        EXPECT_NEAR(left.color.b, want.b, 1e-5f);
        EXPECT_NEAR(left.color.a, want.a, 1e-5f);
        EXPECT_NEAR(distance(left.position, right.position), 2 - 2 * e.t, 1e-4f);
        // Facing the camera: the width runs across the view, here straight up.
        EXPECT_NEAR(std::fabs(normalized(right.position - left.position).y), 1, 1e-4f);
    }
    // The tail: t = 1, blue, transparent, zero width.
    const WorldVertex& tail = strip[strip.size() - 5];
    EXPECT_NEAR(tail.position.x, 0, 1e-5f);
    EXPECT_NEAR(tail.color.b, 1, 1e-5f);
    EXPECT_NEAR(tail.color.a, 0, 1e-5f);
    // The middle of the trail's length (x = 2) is opaque purple.
    Color mid = trail->colorGradient.evaluate(0.5f);
    EXPECT_NEAR(mid.a, 1, 1e-5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
}

} // namespace
} // namespace rr::test
