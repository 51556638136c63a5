// The follow camera on the real scene: the wanted yaw over a side and at its corner, the look-ahead,
// the view while the car waits to start, its place behind the car, and a revive keeping it in place.

#include <cmath>

#include "engine/render/Camera.h"
#include "game/vehicle/PathSides.h"
#include "game/vehicle/SmoothFollow.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

float headingDifference(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

struct FollowCamera : CarFixture {
    SmoothFollow* follow() { return findMainCamera(engine)->object().getComponent<SmoothFollow>(); }
    Transform& cam() { return follow()->transform(); }
};

TEST(FollowAim, EachSideTurnsTwentyDegreesThenTheLastSeventyInTheCornerZone) {
    for (Section s : {Section::Back, Section::Right, Section::Forward, Section::Left}) {
        const float start = followAim(s, 21).yaw;
        EXPECT_NEAR(followAim(s, 4).yaw, start - 20, 1e-4f);
        EXPECT_NEAR(followAim(s, 2).yaw, start - 55, 1e-4f);
        EXPECT_NEAR(followAim(s, 0).yaw, start - 90, 1e-4f) << "a full quarter turn at the corner";
        // The next side starts on the heading this side ends on.
        EXPECT_LT(headingDifference(followAim(s, 0).yaw, followAim(path::next(s), 21).yaw), 1e-3f);
        EXPECT_FALSE(followAim(s, 4.01f).nearCorner);
        EXPECT_TRUE(followAim(s, 4).nearCorner);
    }
    EXPECT_EQ(followAim(Section::Back, 21).yaw, 0);
    EXPECT_EQ(followAim(Section::Right, 21).yaw, 270);
}

TEST_F(FollowCamera, WaitingToStartTheCameraAimsAtTheStartSideWithoutLookingAhead) {
    ASSERT_TRUE(start());
    follow()->wantedRotationAngleOffset = 15;
    frames(30);
    EXPECT_EQ(car->m_section, Section::Left);
    EXPECT_FALSE(follow()->IsStarted());
    EXPECT_FLOAT_EQ(follow()->WantedYaw(), 0 + 15);
    EXPECT_EQ(follow()->LookAhead(), 0);
    follow()->wantedRotationAngleOffset = 0;

    play();
    physicsStep();
    frames(1);
    EXPECT_TRUE(follow()->IsStarted());
    // On the side the look-ahead grows by 0.05 a frame up to 4.
    const float before = follow()->LookAhead();
    frames(10);
    EXPECT_NEAR(follow()->LookAhead() - before, 0.5f, 1e-4f);
    frames(100);
    EXPECT_FLOAT_EQ(follow()->LookAhead(), 4);
}

TEST_F(FollowCamera, ApproachingACornerTheLookAheadShrinksToNothingAndTheYawTurnsAQuarter) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Back && car->remainingDistance() < 3; }, 300));
    frames(1);
    const float d = car->remainingDistance();
    const float offset = follow()->wantedRotationAngleOffset;  // the scene's
    ASSERT_LT(d, 4);
    EXPECT_FLOAT_EQ(follow()->LookAhead(), d);
    EXPECT_NEAR(follow()->WantedYaw(), offset - 20 - 70 * (4 - d) / 4, 1e-3f);
    float last = follow()->WantedYaw();
    while (car->m_section == Section::Back) {
        frames(1);
        if (car->m_section == Section::Back) {
            EXPECT_LE(follow()->WantedYaw(), last + 1e-4f);
            last = follow()->WantedYaw();
        }
    }
    EXPECT_LT(last - offset, -80);
    // Round the corner the wanted heading carries on from where the last side ended.
    EXPECT_LT(headingDifference(follow()->WantedYaw(), last), 11);
    EXPECT_NEAR(follow()->WantedYaw(), 270 + offset, 1e-3f);
}

TEST_F(FollowCamera, MidRunTheCameraIsBehindAndAboveTheCarLookingAtIt) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Right && car->remainingDistance() < 10; }, 400));
    const Vec3 c = body->position();
    const Vec3 eye = cam().position();
    // Outside the tower on the car's side, so the car is between it and the wall; higher up; facing it.
    EXPECT_GT(eye.x, 20.5f + 3);
    EXPECT_GT(eye.y, c.y + 2);
    EXPECT_GT(dot(normalized(c - eye), cam().forward()), 0.9f);
    // The set distance behind the look-at point, which lies up to 4 units ahead of the car.
    const float flat = std::hypot(eye.x - c.x, eye.z - c.z);
    EXPECT_GT(flat, follow()->distance - 4.5f);
    EXPECT_LT(flat, follow()->distance + 4.5f);
}

TEST_F(FollowCamera, ARevivedSetupKeepsTheCameraWhereItWas) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    frames(120);
    const Vec3 at = cam().position();
    ASSERT_GT(distance(at, SmoothFollow::kStartPosition), 1);
    ASSERT_GT(follow()->LookAhead(), 0);
    GameControllerProbe::revived(*game) = true;
    follow()->InitializeCamera();
    EXPECT_EQ(cam().position(), at);
    EXPECT_EQ(follow()->LookAhead(), 0);
    EXPECT_FALSE(follow()->IsStarted());
    GameControllerProbe::revived(*game) = false;
    follow()->InitializeCamera();
    EXPECT_EQ(cam().position(), SmoothFollow::kStartPosition);
}

} // namespace
} // namespace rr::test
