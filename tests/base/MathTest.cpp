/*
 * Checks the vector, quaternion and matrix functions against results worked out by hand or by a
 * second route. Rotations are judged by what they do to vectors, because different angles, and
 * quaternions of opposite sign, can stand for the same rotation. The matrix test ties the parts
 * together: a matrix built from position, rotation and scale must agree with applying them one at
 * a time, and its inverses must undo it. Together the cases fix the conventions: rotation order,
 * view direction and depth range.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// The default tolerance suits values near 1; callers pass a larger one where several operations
// add up their rounding.
void expectNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Math, EulerRotationsFollowTheWorldConvention) {
    struct Case {
        Vec3 euler, in, out;
    };
    // The single-axis cases fix the direction of turning: a positive angle takes y to z about x, z
    // to x about y, and x to y about z.
    const Case cases[] = {
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
        // Order: z first, then x, then y.
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}}, // y after x; x first then y would give (0, 1, 0)
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z before x; x first would give (0, 1, 0)
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z
                                        << " applied to " << c.in.x << "," << c.in.y << "," << c.in.z);
        expectNear(fromEuler(c.euler) * c.in, c.out);
    }
}

TEST(Math, ToEulerInvertsFromEuler) {
    struct Case {
        Vec3 euler;
        bool sameAngles; // false where another triple names the same rotation
    };
    // Past 90 degrees in x, another triple gives the same rotation: (120, 45, 60) equals (60, 225,
    // 240). At exactly 90 or -90, y and z turn about the same line, so only their combination is
    // fixed.
    const Case cases[] = {
        {{0, 0, 0}, true},      {{10, 20, 30}, true},    {{350, 200, 5}, true},
        {{-30, -45, -60}, true}, {{0, 270, 14}, true},   {{45, 0, 340}, true},
        {{89.9f, 30, 40}, true}, {{270.1f, 10, 80}, true},
        {{90, 30, 40}, false},  {{-90, 10, 80}, false},  {{90, 0, 0}, false},
        {{120, 45, 60}, false}, {{180, 0, 0}, false},    {{200, 300, 100}, false},
    };
    // Brings an angle into 0..360 for comparison. fmod keeps the sign, so -30 stays -30 and needs
    // 360 added to give 330.
    auto wrap = [](float d) {
        float w = std::fmod(d, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quat q = fromEuler(c.euler);
        Vec3 e = toEuler(q);
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        Quat back = fromEuler(e);
        // Three axes landing in the same places prove the rotations equal, whichever angles
        // toEuler chose.
        for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) expectNear(back * axis, q * axis, 2e-5f);
        if (c.sameAngles) {
            // Near x = +-90 a float quaternion pins y and z down only to about 0.002 degrees.
            EXPECT_NEAR(e.x, wrap(c.euler.x), 1e-2f);
            EXPECT_NEAR(e.y, wrap(c.euler.y), 1e-2f);
            EXPECT_NEAR(e.z, wrap(c.euler.z), 1e-2f);
        }
    }
}

TEST(Math, QuaternionAlgebra) {
    Quat a = fromAxisAngle({1, 2, 3}, 50); // axis need not be unit length
    Quat b = fromEuler({10, -70, 25});
    Vec3 v{0.3f, -2, 5};
    // A product applies its right-hand factor first, like matrices acting on column vectors.
    expectNear((a * b) * v, a * (b * v));
    expectNear(inverse(a) * (a * v), v);
    // A zero axis has no direction to turn about, so the result is no rotation.
    expectNear(fromAxisAngle({0, 0, 0}, 45) * v, v);
    EXPECT_NEAR(length(a * v), length(v), 1e-5f);

    // Halfway between no turn and 90 degrees must be an even 45.
    Quat half = slerp(Quat{}, fromAxisAngle({0, 1, 0}, 90), 0.5f);
    expectNear(half * Vec3{0, 0, 1}, fromAxisAngle({0, 1, 0}, 45) * Vec3{0, 0, 1});

    Quat look = lookRotation({1, 0, 1}, {0, 1, 0});
    expectNear(look * Vec3{0, 0, 1}, normalized(Vec3{1, 0, 1}));
    expectNear(look * Vec3{0, 1, 0}, {0, 1, 0});
    expectNear(lookRotation({0, 5, 0}) * Vec3{0, 0, 1}, {0, 1, 0}); // forward along up still works
}

TEST(Math, VectorHelpers) {
    expectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    expectNear(cross({0, 1, 0}, {0, 0, 1}), {1, 0, 0});
    // A zero vector stays zero instead of dividing by its zero length.
    EXPECT_EQ(normalized(Vec3{}), Vec3{});
    expectNear(normalized(Vec3{3, 0, 4}), {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(distance({1, 2, 3}, {1, 5, 7}), 5);
    // The factor is clamped, so 1.5 stops at the end point.
    expectNear(lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 1.5f), {2, 4, 6});
    expectNear(moveTowards(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3), {3, 0, 0});
    // A step of 3 toward a target 1 away stops on the target instead of passing it.
    expectNear(moveTowards(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3), {1, 0, 0});

    EXPECT_FLOAT_EQ(lerpf(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerpf(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(moveTowards(5.0f, 2.0f, 1.0f), 4.0f);
    EXPECT_FLOAT_EQ(moveTowards(5.0f, 4.5f, 1.0f), 4.5f);
    EXPECT_EQ(clamp01(std::nanf("")), 0.0f);
}

TEST(Math, MatricesMatchTheTransformsTheyStandFor) {
    Vec3 pos{3, -1, 7}, scl{2, 0.5f, 3}, p{1, 2, -4};
    Quat rot = fromEuler({20, 135, -40});
    Mat4 m = trs(pos, rot, scl);
    // Scale comes first, then rotation, then translation. The vector version below leaves the
    // translation out.
    expectNear(transformPoint(m, p), rot * scale(scl, p) + pos, 1e-4f);
    expectNear(transformVector(m, p), rot * scale(scl, p), 1e-4f);
    expectNear(transformPoint(inverseTrs(pos, rot, scl), transformPoint(m, p)), p, 1e-4f);
    expectNear(transformPoint(affineInverse(m), transformPoint(m, p)), p, 1e-4f);
    // Multiplying in the other order checks that the inverse works from both sides.
    expectNear(transformPoint(m * inverseTrs(pos, rot, scl), p), p, 1e-4f);

    // The camera looks along +z of its own space, so a point 10 units ahead gets depth 10, not
    // -10.
    Mat4 view = lookAt({0, 0, -10}, {0, 0, 0});
    expectNear(transformPoint(view, {0, 0, -10}), {0, 0, 0});
    expectNear(transformPoint(view, {1, 2, 0}), {1, 2, 10});
    Mat4 side = lookAt({5, 0, 0}, {0, 0, 0}); // looking along -x: +z of the world is to the right
    expectNear(transformPoint(side, {0, 0, 1}), {1, 0, 5});

    Mat4 proj = perspective(60, 2, 0.5f, 100);
    // Depth maps to -1 at the near plane and 1 at the far plane.
    EXPECT_NEAR(projectPoint(proj, {0, 0, 0.5f}).z, -1, 1e-5f);
    EXPECT_NEAR(projectPoint(proj, {0, 0, 100}).z, 1, 1e-4f);
    // The 60 degree angle is the full vertical view, so half of it reaches the top edge: tan(30) *
    // 10 is about 5.77. With an aspect of 2 the side edge is twice as far out, about 11.55.
    float edgeY = std::tan(deg2rad(30)) * 10; // top edge of the view at depth 10
    EXPECT_NEAR(projectPoint(proj, {0, edgeY, 10}).y, 1, 1e-5f);
    EXPECT_NEAR(projectPoint(proj, {2 * edgeY, 0, 10}).x, 1, 1e-5f);
}

} // namespace
} // namespace rr
