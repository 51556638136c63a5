// The visible car on the real scene: the equipped model on the body, facing its side and pitched
// to the ramp, its wheels spinning, rolling over in the air and frozen by a crash.

#include <cmath>

#include "game/vehicle/CarController.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

/// Degrees between two directions.
float angleBetween(Vec3 a, Vec3 b) {
    return rad2deg(std::acos(std::clamp(dot(normalized(a), normalized(b)), -1.0f, 1.0f)));
}

struct CarModel : CarFixture {
    SceneObject* model() { return live(game->carParent)->child(store->getInt("CharacterIndex")); }
    /// The model's nose direction for yaw (degrees) on a ramp.
    static Vec3 nose(float yaw) { return fromEuler({0, yaw, CarController::kPitch}) * Vec3{1, 0, 0}; }
    Vec3 modelNose() { return model()->transform().right(); }
};

TEST_F(CarModel, TheEquippedModelRidesOnTheBodyFacingItsSide) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(live(game->carParent)->getComponent<CarController>());
    for (int i = 0; i < live(game->carParent)->childCount(); ++i) EXPECT_EQ(live(game->carParent)->child(i)->activeSelf(), i == 0) << i;
    // Waiting in Ready it already faces the start side, nose up the ramp.
    EXPECT_LT(angleBetween(modelNose(), nose(0)), 0.01f);
    EXPECT_EQ(live(game->carParent)->transform().position(), body->position());

    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Right && car->remainingDistance() < 15; }, 300));
    EXPECT_LT(angleBetween(modelNose(), nose(-90)), 0.01f);
    EXPECT_GT(modelNose().z, 0.9f) << "the Right side runs along +z";
    EXPECT_LT(distance(live(game->carParent)->transform().position(), body->position()), 1e-4f);

    // A revive on the Right side faces the model that way while it waits.
    ASSERT_TRUE(failAndRevive(*game));
    frames(1);
    EXPECT_LT(angleBetween(modelNose(), nose(-90)), 0.01f);
}

TEST_F(CarModel, WheelsSpinFortyDegreesAFrameExceptOnTheTwoSpecialCars) {
    ASSERT_TRUE(start());
    for (auto [index, spins] : {std::pair{0, true}, {10, true}, {11, false}}) {
        store->setInt("CharacterIndex", index);
        SceneObject* wheel = at(model(), "WheelFL");
        const Quat before = wheel->transform().localRotation();
        frames(1);
        const Vec3 a = before * Vec3{0, 1, 0};
        const Vec3 b = wheel->transform().localRotation() * Vec3{0, 1, 0};
        EXPECT_NEAR(angleBetween(a, b), spins ? 40 : 0, 0.01f) << "car " << index;
        // About the axle: the axle itself stays put.
        EXPECT_LT(angleBetween(before * Vec3{1, 0, 0}, wheel->transform().localRotation() * Vec3{1, 0, 0}), 0.01f);
    }
}

TEST_F(CarModel, InTheAirTheModelRollsTwentyDegreesAFrameAndACrashFreezesIt) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->isReadyToRoll() && car->remainingDistance() < 19; }, 120));
    const auto jump = [&](JumpState to) {
        tap();
        return runUntil([&] { return car->m_jumpState == to; }, 3);
    };
    const auto rollsPerFrame = [&] {
        const Vec3 before = model()->transform().up();
        frames(1);
        return angleBetween(before, model()->transform().up());
    };
    ASSERT_TRUE(jump(JumpState::FirstJumping));
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(rollsPerFrame(), 20, 0.05f) << "frame " << i;
    // Back on the ramp it is upright again.
    ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::Ground; }, 120));
    frames(1);
    EXPECT_LT(angleBetween(modelNose(), nose(0)), 0.01f);

    // A second jump restarts the roll at the same rate.
    ASSERT_TRUE(jump(JumpState::FirstJumping));
    frames(4);
    ASSERT_TRUE(jump(JumpState::SecondJumping));
    EXPECT_NEAR(rollsPerFrame(), 20, 0.05f);

    // A crash in the air stops the roll where it is.
    car->onContactBegin(*live(game->pools().obstacles().front()));
    ASSERT_EQ(game->m_gameState, GameState::EndFail);
    const Quat frozen = model()->transform().rotation();
    frames(10);
    EXPECT_EQ(model()->transform().rotation(), frozen);
}

} // namespace
} // namespace rr::test
