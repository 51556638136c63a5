// What game code asks of a body: forces by mode, position and rotation locks, gravity per body,
// kinematic and dynamic at run time, and sleep.

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace rr::test {
namespace {

// The expected speeds and distances below are worked out from this value, so it has to match the
// step the fixture runs with.
constexpr float kDt = 0.02f;  // the engine's default fixed step

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, for 3 units along x on a 2 kg body
    // GoogleTest finds this by its argument type and prints the case name in a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class ForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

// With 3 units on 2 kg, Force gives 3 / 2 * 0.02 = 0.03, Acceleration 3 * 0.02 = 0.06, Impulse 3 /
// 2 = 1.5 and VelocityChange 3. A mass other than 1 is what tells the modes that divide by it from
// those that do not.
TEST_P(ForceModes, ChangeVelocityByMassAndTime) {
    const ForceCase& c = GetParam();
    SceneObject* o = ball({0, 5, 0});
    auto* body = o->getComponent<RigidBody>();
    body->setMass(2.0f);
    body->setUseGravity(false);
    stepper->before = [&] {
        // Pushed in the first step alone. The second step shows that a force is used up: if it
        // stayed on, the Force case would end at 0.06 instead of 0.03.
        if (world.stepCount() == 0) body->addForce({3, 0, 0}, c.mode);
    };
    steps(2);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 3.0f / 2.0f * kDt},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 3.0f * kDt},
                                           ForceCase{"Impulse", ForceMode::Impulse, 3.0f / 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, AngularImpulseIsScaledByInverseInertiaAndCapped) {
    auto* body = ball({0, 5, 0})->getComponent<RigidBody>();
    // Solid ball, mass 1, radius 0.5: inertia 0.4 * m * r^2 = 0.1.
    body->addTorque({0, 0, 0.2f}, ForceMode::Impulse);
    // 0.2 / 0.1 = 2 rad/s, read without any step in between, so an angular impulse must act at
    // once. The next one would add 300 rad/s and has to be cut to the cap.
    EXPECT_NEAR(body->angularVelocity().z, 2.0f, 1e-4f);
    body->addTorque({0, 0, 30.0f}, ForceMode::Impulse);
    EXPECT_NEAR(length(body->angularVelocity()), 7.0f, 1e-4f) << "default cap 7 rad/s, right after the impulse";
    body->setAngularVelocity({0, 100, 0});
    EXPECT_NEAR(length(body->angularVelocity()), 7.0f, 1e-4f);
}

TEST_F(PhysicsFixture, GravityActsOnlyOnBodiesThatUseIt) {
    auto* falling = ball({0, 10, 0}, "Falling")->getComponent<RigidBody>();
    auto* floating = ball({5, 10, 0}, "Floating")->getComponent<RigidBody>();
    floating->setUseGravity(false);
    steps(10);
    // Ten steps of 0.02 s make 0.2 s, so the speed is about -1.96.
    EXPECT_NEAR(falling->velocity().y, -9.81f * 10 * kDt, 1e-3f);
    EXPECT_FLOAT_EQ(floating->position().y, 10.0f);

    world.setGravity({0, 0, 0});
    Vec3 v = falling->velocity();
    steps(5);
    EXPECT_NEAR(falling->velocity().y, v.y, 1e-4f) << "a new world gravity reaches bodies already in the world";
}

struct LockCase {
    const char* name;
    AxisLocks locks;
    Vec3 axis;  // the locked axis, pushed along
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class PositionLocks : public PhysicsFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PositionLocks, LockedCoordinateNeverChanges) {
    const LockCase& c = GetParam();
    floor(0.0f);
    SceneObject* o = ball({1, 0.6f, 2});
    auto* body = o->getComponent<RigidBody>();
    body->setFreezePosition(c.locks);
    float start = dot(body->position(), c.axis);
    // A horizontal axis at right angles to the locked one: z when x is locked, otherwise x. It is
    // never y, where the floor would stop the free movement tested at the end.
    Vec3 across = c.axis.x != 0 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    body->addForce(c.axis * 4.0f + across * 2.0f, ForceMode::Impulse);
    body->setVelocity(body->velocity() + c.axis * 3.0f);
    float worst = 0.0f;
    stepper->before = [&] {
        body->addForce(c.axis * 25.0f, ForceMode::Acceleration);
        // Spin that would roll the ball along the locked axis through friction with the floor. For
        // x the cross product points along -z, which rolls towards +x; for y it is zero, so that
        // case gets no spin.
        body->addTorque(cross(Vec3{0, 1, 0}, c.axis) * 5.0f, ForceMode::Impulse);
    };
    // The largest drift over all steps is kept, so a body that strays and is pulled back before
    // the end still fails. The comparison with zero is exact: the lock must hold the coordinate,
    // not correct it afterwards.
    stepper->after = [&] { worst = std::fmax(worst, std::fabs(dot(body->position(), c.axis) - start)); };
    steps(60);
    EXPECT_EQ(worst, 0.0f);
    EXPECT_EQ(dot(body->velocity(), c.axis), 0.0f);
    EXPECT_GT(std::fabs(dot(body->position(), across) - dot(Vec3{1, 0.6f, 2}, across)), 0.5f)
        << "the free axes still move";
    EXPECT_EQ(dot(o->transform().position(), c.axis), start) << "and the object follows the body";
}

INSTANTIATE_TEST_SUITE_P(Axes, PositionLocks,
                         ::testing::Values(LockCase{"X", {.x = true}, {1, 0, 0}},
                                           LockCase{"Y", {.y = true}, {0, 1, 0}},
                                           LockCase{"Z", {.z = true}, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, RotationLockKeepsSpinOffThatAxis) {
    auto* body = ball({0, 5, 0})->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setFreezeRotation({.x = true, .y = true});
    body->addTorque({0.3f, 0.3f, 0.3f}, ForceMode::Impulse);
    steps(10);
    Vec3 w = body->angularVelocity();
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.y, 0.0f);
    // 0.3 / 0.1 = 3 rad/s on the free axis, below the cap of 7, so the cap does not blur the
    // result.
    EXPECT_NEAR(w.z, 3.0f, 1e-4f);
}

TEST_F(PhysicsFixture, KinematicBodyMadeDynamicFalls) {
    SceneObject* o = engine.create("Obstacle");
    o->transform().setPosition({0, 5, 0});
    o->addComponent<BoxCollider>();
    auto* body = o->addComponent<RigidBody>();
    body->setKinematic(true);
    body->sleep();
    steps(20);
    EXPECT_TRUE(body->isSleeping());
    EXPECT_FLOAT_EQ(o->transform().position().y, 5.0f);

    // The slide moves the object, then frees it in the same step.
    o->transform().setPosition({0, 5, -0.8f});
    // The body has not stepped since its object moved, so becoming dynamic must not bring back the
    // old place at z = 0.
    body->setKinematic(false);
    body->wakeUp();
    EXPECT_FALSE(body->isSleeping());
    steps(20);
    EXPECT_LT(o->transform().position().y, 4.5f);  // 0.4 s of free fall: about 0.8 down
    EXPECT_LT(body->velocity().y, -3.0f);
    EXPECT_FLOAT_EQ(o->transform().position().z, -0.8f) << "starts from where the object was put";
}

TEST_F(PhysicsFixture, DynamicBodyMadeKinematicStopsAndStays) {
    SceneObject* o = ball({0, 20, 0});
    auto* body = o->getComponent<RigidBody>();
    body->setVelocity({4, 0, 0});
    steps(20);
    body->setKinematic(true);
    // Checked before any further step: the switch itself has to clear the velocity, both the
    // sideways 4 and what the fall had added.
    EXPECT_EQ(body->velocity(), Vec3{});
    Vec3 at = o->transform().position();
    steps(30);
    EXPECT_EQ(o->transform().position(), at);
    EXPECT_EQ(body->position(), at);
    body->addForce({0, 100, 0}, ForceMode::Impulse);
    steps(5);
    EXPECT_EQ(body->position(), at) << "forces do not move a kinematic body";
}

TEST_F(PhysicsFixture, KinematicBodyFollowsItsObjectAndMovesPushBodies) {
    floor(0.0f);
    SceneObject* pusher = engine.create("Pusher");
    pusher->transform().setPosition({-3, 0.5f, 0});
    pusher->addComponent<BoxCollider>();
    auto* kin = pusher->addComponent<RigidBody>();
    kin->setKinematic(true);
    auto* target = ball({0, 0.5f, 0})->getComponent<RigidBody>();
    steps(10);

    pusher->transform().setPosition({-2, 0.5f, 0});  // a teleport
    steps(1);
    // Writing the transform places the body without giving it a velocity, unlike movePosition
    // below, which turns the distance into speed: 0.1 in 0.02 s is 5 units/s.
    EXPECT_EQ(kin->position(), (Vec3{-2, 0.5f, 0}));
    EXPECT_EQ(kin->velocity(), Vec3{});

    for (int i = 0; i < 40; ++i) {
        // Each call covers one step, so the target is set anew from the current position. Forty
        // moves of 0.1 carry the box from -2 to 2, through the place where the ball rested.
        kin->movePosition(kin->position() + Vec3{0.1f, 0, 0});  // 5 units/s
        steps(1);
    }
    EXPECT_NEAR(kin->velocity().x, 5.0f, 1e-2f);
    EXPECT_NEAR(kin->position().x, 2.0f, 1e-4f);
    EXPECT_GT(target->position().x, 2.4f) << "the ball was pushed ahead of the box";
}

TEST_F(PhysicsFixture, MovingTheObjectOfADynamicBodyMovesTheBody) {
    // The car snaps to a corner by moving its object; the body follows and keeps its velocity.
    SceneObject* car = ball({3, 5, 0});
    auto* body = car->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({2, 0, 0});
    steps(5);
    // Written between steps; the next step must take this place over before it moves the body, or
    // the write would be lost to the body's old position.
    car->transform().setPosition({20.5f, 5, -20.5f});
    steps(1);
    // One step at 2 units/s from the new place adds 0.04, giving 20.54.
    EXPECT_NEAR(body->position().x, 20.5f + 2 * kDt, 1e-4f);
    EXPECT_NEAR(body->position().z, -20.5f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(car->transform().position(), body->position());
}

TEST_F(PhysicsFixture, SleepingBodyStaysUntilWoken) {
    auto* body = ball({0, 5, 0})->getComponent<RigidBody>();
    body->setVelocity({1, 0, 0});
    body->sleep();
    EXPECT_TRUE(body->isSleeping());
    steps(20);
    EXPECT_TRUE(body->isSleeping());
    // Gravity is on for this body, so an unchanged height over 20 steps shows that sleep holds it
    // off as well as the velocity set earlier.
    EXPECT_EQ(body->position(), (Vec3{0, 5, 0}));
    body->wakeUp();
    steps(5);
    EXPECT_FALSE(body->isSleeping());
    EXPECT_LT(body->position().y, 5.0f);
    EXPECT_EQ(body->position().x, 0.0f) << "a sleeping body is at rest: its velocity went";
}

} // namespace
} // namespace rr::test
