// The car's way of moving: a ball spun by an angular impulse every step rolls up a 14-degree ramp,
// and the maximum angular speed is its speed limit.

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace rr::test {
namespace {

constexpr float kRadius = 0.5f;
constexpr float kRampLength = 20.0f;
constexpr float kRampRise = 5.0f;
constexpr float kCarExtraGravity = -39.81f;
constexpr float kTorque = 30.0f;

struct RampFixture : PhysicsFixture {
    RigidBody* body = nullptr;
    float maxSpinSeen = 0.0f;
    float maxSpinCap = 0.0f;  // the cap in force when maxSpinSeen was taken

    /// A ramp along +x from (0, 0) to (20, 5), 4 wide, as a two-triangle mesh; the ball starts on
    /// it near the low end, locked to the z = 0 plane, and is spun about -z (which rolls it to +x).
    void build(float cap) {
        SceneObject* ramp = engine.create("Ramp");
        ramp->setTag("Stairs");
        auto* mesh = ramp->addComponent<MeshCollider>();
        mesh->setFriction(1.0f);
        ASSERT_TRUE(mesh->setMesh({{0, 0, -2}, {0, 0, 2}, {kRampLength, kRampRise, 2}, {kRampLength, kRampRise, -2}},
                                  {0, 1, 2, 0, 2, 3}));

        SceneObject* car = engine.create("Character");
        float x = 1.0f;
        float surface = x * kRampRise / kRampLength;
        car->transform().setPosition({x, surface + kRadius / std::cos(std::atan(kRampRise / kRampLength)) + 0.01f, 0});
        auto* sphere = car->addComponent<SphereCollider>();
        sphere->setRadius(kRadius);
        sphere->setFriction(1.0f);
        sphere->setRollingFriction(0.01f);
        body = car->addComponent<RigidBody>();
        body->setMaxAngularVelocity(cap);
        body->setFreezePosition({.z = true});

        stepper->before = [this] {
            body->addForce({0, kCarExtraGravity, 0}, ForceMode::Acceleration);
            body->addTorque(Vec3{0, 0, -1} * kTorque, ForceMode::Impulse);
            sample();
        };
        stepper->after = [this] { sample(); };
    }
    void sample() {
        float spin = length(body->angularVelocity());
        if (spin > maxSpinSeen) {
            maxSpinSeen = spin;
            maxSpinCap = body->maxAngularVelocity();
        }
    }
    /// Average speed over the next half second (25 steps).
    float speedOverHalfSecond() {
        Vec3 a = body->position();
        steps(25);
        return distance(body->position(), a) / 0.5f;
    }
};

TEST_F(RampFixture, SpunBallRollsUpTheRampAtTheSpeedTheCapAllows) {
    build(25.0f);
    float startY = body->position().y;
    steps(50);  // one second: rolling up to speed
    float speed = speedOverHalfSecond();
    Vec3 p = body->position();

    EXPECT_GT(p.y - startY, 2.5f) << "the ball should climb";
    EXPECT_LT(p.x, kRampLength) << "still on the ramp";
    // Rolling without slip at 25 rad/s gives 12.5 units/s; an uncapped spin would be far faster.
    EXPECT_GT(speed, 10.0f);
    EXPECT_LT(speed, 25.0f * kRadius * 1.05f);
    EXPECT_LE(maxSpinSeen, maxSpinCap * 1.0001f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    // On the surface, not bouncing over it: the center stays a radius above the ramp plane.
    float planeY = p.x * kRampRise / kRampLength;
    float gap = (p.y - planeY) * std::cos(std::atan(kRampRise / kRampLength));
    EXPECT_NEAR(gap, kRadius, 0.05f);
}

TEST_F(RampFixture, LoweringTheCapSlowsTheBallFromTheNextStep) {
    build(25.0f);
    steps(25);
    float fast = speedOverHalfSecond();
    body->setMaxAngularVelocity(5.0f);
    maxSpinSeen = 0.0f;
    steps(1);
    EXPECT_LE(maxSpinSeen, 5.0f * 1.0001f) << "a lower cap holds from the step after it is set";
    steps(49);
    float slow = speedOverHalfSecond();
    EXPECT_GT(fast, 10.0f);
    EXPECT_LT(slow, 5.0f * kRadius * 1.05f);
    EXPECT_GT(slow, 1.0f) << "still climbing, slowly";
}

TEST_F(RampFixture, BoostedFallDoesNotPassThroughTheRamp) {
    // Falling under the boost's extra gravity the car covers more than its size in one step.
    build(25.0f);
    stepper->before = [this] { body->addForce({0, -100.0f, 0}, ForceMode::Acceleration); };
    body->setPosition({10, 12, 0});
    body->setVelocity({0, -60, 0});
    steps(50);
    float planeY = body->position().x * kRampRise / kRampLength;
    EXPECT_GT(body->position().y, planeY) << "ended up under the ramp";
    EXPECT_GT(body->position().x, 0.0f);
    EXPECT_LT(body->position().x, kRampLength);
}

} // namespace
} // namespace rr::test
