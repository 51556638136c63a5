// The frame loop steps the world and shows each dynamic body at the frame's own time, part of the
// way through the last step, while the body itself stays where the step left it.

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

constexpr float kSpeed = 6;  // units/s along x, no gravity, nothing to touch

struct ShownBetweenSteps : EngineFixture {
    PhysicsWorld world{log};
    SceneObject* ball = nullptr;
    RigidBody* body = nullptr;

    ShownBetweenSteps() {
        engine.provide<PhysicsWorld>(&world);
        engine.setWorld(&world);
        ball = engine.create("Ball");
        ball->addComponent<SphereCollider>();
        body = ball->addComponent<RigidBody>();
        body->setUseGravity(false);
        body->setVelocity({kSpeed, 0, 0});
    }
    ~ShownBetweenSteps() override {
        engine.setWorld(nullptr);
        engine.provide<PhysicsWorld>(nullptr);
    }
    float shownX() const { return ball->transform().position().x; }
};

TEST_F(ShownBetweenSteps, AtNinetyHertzTheBallIsShownAtEachFramesTimeAndTheBodyAtItsLastStep) {
    for (int frame = 1; frame <= 9; ++frame) {
        engine.frame(1.0 / 90.0);
        const Clock& c = engine.clock();
        EXPECT_NEAR(shownX(), kSpeed * c.time, 1e-4) << "frame " << frame;
        EXPECT_NEAR(body->position().x, kSpeed * c.physicsTime, 1e-4) << "frame " << frame;
    }
    // Steps of 1/120 s against frames of 1/90 s: the shown ball lags the body in two frames of three.
    EXPECT_EQ(engine.clock().physicsSteps, 12u);
}

TEST_F(ShownBetweenSteps, ATeleportShowsAtOnceAndTheBallGoesOnFromThere) {
    engine.frame(1.0 / 90.0);
    ASSERT_LT(engine.clock().stepBlend, 1.0);
    body->setPosition({10, 0, 0});
    EXPECT_EQ(ball->transform().position(), (Vec3{10, 0, 0}));
    engine.frame(1.0 / 90.0);  // one step, shown two thirds of the way through it
    EXPECT_NEAR(shownX(), 10 + kSpeed / 120 * 2 / 3, 1e-4) << "no blend back towards the old place";
    EXPECT_NEAR(body->position().x, 10 + kSpeed / 120, 1e-4);
}

TEST_F(ShownBetweenSteps, AWorldHeldStillShowsEveryBodyWhereItStands) {
    engine.frame(1.0 / 90.0);
    ASSERT_LT(shownX(), body->position().x) << "shown a third of the way through its last step";
    engine.setWorldStepCondition([] { return false; });
    const Vec3 stood = body->position();
    for (int frame = 0; frame < 3; ++frame) {
        engine.frame(1.0 / 90.0);
        EXPECT_EQ(body->position(), stood);
        EXPECT_EQ(ball->transform().position(), stood) << "frame " << frame << " of the hold";
    }
}

} // namespace
} // namespace rr::test
