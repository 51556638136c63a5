// The car on the real scene and physics: its start corner, the corner turns, the waiting after a
// corner, the jumps, the level-testing ends, the revive start and the speeds the tuning gives.

#include <cmath>

#include "game/vehicle/CarTuning.h"
#include "game/vehicle/PathSides.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

struct CarMovement : CarFixture {
    /// Runs until the car rolls along its side (after the first corner's landing).
    bool rollOff() {
        return runUntil([&] { return car->isReadyToRoll() && car->remainingDistance() < 19; }, 120);
    }
};

TEST_F(CarMovement, FirstPhysicsStepTurnsOntoTheStartSideAndEntersFloorOne) {
    ASSERT_TRUE(start());
    // Placed on the corner that ends the Left side, before floor 1, airborne.
    EXPECT_EQ(car->m_section, Section::Left);
    EXPECT_EQ(car->startSection(), Section::Back);
    EXPECT_EQ(car->m_jumpState, JumpState::SecondJumping);
    EXPECT_EQ(game->GetCurrentFloor(), 0);
    const Vec3 p = body->position();
    EXPECT_FLOAT_EQ(p.x, -0.5f);
    EXPECT_FLOAT_EQ(p.y, 1.35f);
    EXPECT_FLOAT_EQ(p.z, -20.5f);
    frames(10);  // nothing moves before the run starts
    EXPECT_EQ(body->position(), p);
    EXPECT_EQ(physics.stepCount(), 0u);

    play();
    physicsStep();
    EXPECT_EQ(physics.stepCount(), 2u) << "the run's first frame holds two steps";
    EXPECT_EQ(game->GetCurrentFloor(), 1);
    EXPECT_EQ(car->m_section, Section::Back);
    EXPECT_TRUE(car->isWaitingAfterCorner());
    EXPECT_FALSE(car->isReadyToRoll());
    EXPECT_EQ(body->freezePosition(), (AxisLocks{.z = true}));
    EXPECT_FLOAT_EQ(car->remainingDistance(), 21);
    EXPECT_FLOAT_EQ(car->GetProgressPercentage(), 0);

    // It falls onto the corner, lands, and the step after the landing starts the spin.
    ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::Ground; }, 60));
    EXPECT_TRUE(car->isWaitingAfterCorner());
    physicsStep();
    EXPECT_FALSE(car->isWaitingAfterCorner());
    EXPECT_TRUE(car->isReadyToRoll());
    ASSERT_TRUE(runUntil([&] { return body->position().x > 2; }, 60));
    EXPECT_GT(body->velocity().x, 5);
    EXPECT_FLOAT_EQ(body->position().z, -20.5f);
    EXPECT_EQ(game->GetCurrentFloor(), 1);
}

TEST_F(CarMovement, TapsWhileWaitingAfterACornerAreIgnored) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    physicsStep();
    ASSERT_TRUE(car->isWaitingAfterCorner());
    tap();
    frames(1);
    ASSERT_TRUE(car->isWaitingAfterCorner()) << "the tap must land while the car still waits";
    EXPECT_FALSE(car->hasPendingJump());
    ASSERT_TRUE(rollOff());
    frames(20);
    EXPECT_EQ(car->m_jumpState, JumpState::Ground) << "the ignored tap came back as a jump";
    // The same tap once rolling is a jump.
    tap();
    EXPECT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::FirstJumping; }, 3));
}

TEST_F(CarMovement, ASecondTapJumpsAgainAndAThirdDoesNothing) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(rollOff());
    tap();
    ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::FirstJumping; }, 3));
    // The jump replaces the rolling velocity by the impulse (6, 18, 0), less the gravity of the
    // frame's two steps and half a step of 1/50 s less half a step of 1/120 s given up at take-off.
    const float h = static_cast<float>(engine.fixedStep());
    EXPECT_NEAR(body->velocity().x, 6, 0.01f);
    EXPECT_NEAR(body->velocity().y, 18 + CharacterControl::kNormalGravity * (2 * h + (car::kTunedStep - h) / 2), 0.05f);
    frames(15);
    ASSERT_LT(body->velocity().y, 10);
    tap();
    ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::SecondJumping; }, 3));
    EXPECT_GT(body->velocity().y, 16) << "the second jump starts from zero velocity again";
    frames(15);
    const float vy = body->velocity().y;
    tap();
    frames(2);
    EXPECT_EQ(car->m_jumpState, JumpState::SecondJumping);
    EXPECT_FALSE(car->hasPendingJump()) << "a tap in the second jump is dropped";
    EXPECT_LT(body->velocity().y, vy) << "no third impulse";
    // Back on the ramp the car jumps again.
    ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::Ground; }, 120));
    tap();
    EXPECT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::FirstJumping; }, 3));
}

TEST_F(CarMovement, OnTheLeftSideAPendingTapWaitsForTheRunsSecondFrame) {
    ASSERT_TRUE(start());
    for (int frameCount : {0, 1, 2}) {
        game->InitializeGame();
        car->InitializeCharacter();
        ASSERT_EQ(car->m_section, Section::Left);
        ASSERT_FALSE(car->isWaitingAfterCorner());
        play();
        car->inputBegan({});
        GameController::m_frameCount = frameCount;
        physicsStep();
        EXPECT_EQ(car->m_section, Section::Back);
        // From frame 2 on the tap is turned into a jump, which the airborne start drops (no third jump).
        EXPECT_EQ(car->hasPendingJump(), frameCount < 2) << "frame count " << frameCount;
        // A kept tap becomes the first jump once the car rolls.
        ASSERT_TRUE(runUntil([&] { return car->isReadyToRoll(); }, 60));
        frames(2);
        EXPECT_EQ(car->m_jumpState, frameCount < 2 ? JumpState::FirstJumping : JumpState::Ground);
        ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::Ground; }, 120));
        frames(5);
    }
}

TEST_F(CarMovement, ACornerTurnedInTheAirWaitsForTheLandingAndOneOnTheGroundRollsOnAtOnce) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(rollOff());
    ASSERT_TRUE(runUntil([&] { return car->remainingDistance() < 3; }, 200));
    tap();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Right; }, 60));
    EXPECT_NE(car->m_jumpState, JumpState::Ground) << "the jump should carry the car over the corner";
    EXPECT_EQ(game->GetCurrentFloor(), 2);
    EXPECT_TRUE(car->isWaitingAfterCorner());
    EXPECT_FLOAT_EQ(body->position().x, 20.5f);
    EXPECT_EQ(body->freezePosition(), (AxisLocks{.x = true}));
    tap();
    frames(1);
    EXPECT_FALSE(car->hasPendingJump());
    int airFrames = 0;
    while (car->m_jumpState != JumpState::Ground && airFrames < 120) {
        EXPECT_LT(length(body->angularVelocity()), 1e-3f) << "spun in the air";
        EXPECT_LT(std::fabs(body->position().z + 20.5f), 0.01f) << "moved along the side in the air";
        frames(1);
        ++airFrames;
    }
    ASSERT_EQ(car->m_jumpState, JumpState::Ground);
    EXPECT_GT(airFrames, 0);
    physicsStep();
    EXPECT_TRUE(car->isReadyToRoll());

    // The next corner comes on the ground: the step after the turn spins the car again.
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Forward; }, 200));
    EXPECT_EQ(car->m_jumpState, JumpState::Ground);
    EXPECT_TRUE(car->isWaitingAfterCorner());
    physicsStep();
    EXPECT_FALSE(car->isWaitingAfterCorner());
    EXPECT_TRUE(car->isReadyToRoll());
    EXPECT_GT(length(body->angularVelocity()), 1);
}

TEST_F(CarMovement, LevelTestingEndsTheRunAtItsCorner) {
    // Testing mode builds every floor from m_obstaclePatternTest, left empty here.
    ASSERT_TRUE(start({{12, 0}}, [](GameController& g) { g.m_isTestingLevel = true; }));
    struct Case {
        bool secondAlso;
        Section endSide;
        int floor;
    };
    for (Case c : {Case{false, Section::Right, 2}, Case{true, Section::Forward, 3}}) {
        game->m_isTestingSecondAlso = c.secondAlso;
        game->InitializeGame();
        car->InitializeCharacter();
        play();
        ASSERT_TRUE(runUntil([&] { return !playing(); }, 600));
        EXPECT_EQ(game->m_gameState, GameState::EndSuccess);
        EXPECT_EQ(car->m_section, c.endSide);
        EXPECT_EQ(game->GetCurrentFloor(), c.floor);
        EXPECT_EQ(stats.state, "EndSuccess");
        // The run is over: the world stands still.
        const auto steps = physics.stepCount();
        frames(10);
        EXPECT_EQ(physics.stepCount(), steps);
    }
    EXPECT_EQ(stats.stagesCleared, 2);
}

TEST_F(CarMovement, ARevivedRunStartsOnTheSideItFailedAtThatFloorsHeight) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Right && car->isReadyToRoll(); }, 300));
    ASSERT_EQ(game->GetCurrentFloor(), 2);
    ASSERT_TRUE(failAndRevive(*game));
    EXPECT_EQ(car->startSection(), Section::Right);
    EXPECT_EQ(car->m_section, Section::Back);
    EXPECT_EQ(game->GetCurrentFloor(), 1);
    const Vec3 p = body->position();
    EXPECT_FLOAT_EQ(p.x, 20.5f);
    EXPECT_FLOAT_EQ(p.y, 5 * 1 + 1.35f);
    EXPECT_FLOAT_EQ(p.z, -20.5f);
    EXPECT_EQ(body->velocity(), (Vec3{0, 0, 0}));
    EXPECT_EQ(car->m_jumpState, JumpState::SecondJumping);

    play();
    physicsStep();
    EXPECT_EQ(car->m_section, Section::Right);
    EXPECT_EQ(game->GetCurrentFloor(), 2) << "the first corner restores the floor the run failed on";
    ASSERT_TRUE(runUntil([&] { return car->isReadyToRoll() && body->position().z > -18; }, 120));
    EXPECT_GT(body->velocity().z, 5);
}

// The speeds the levels are built for (see the README's section for level designers).
TEST_F(CarMovement, TuningGivesTheSpeedsTheLevelsAreBuiltFor) {
    ASSERT_TRUE(start());
    clearObstacles();
    play();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Right; }, 300));
    const double rightStart = engine.time();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Forward; }, 300));
    const double side = engine.time() - rightStart;
    EXPECT_GE(side, 1.5);
    EXPECT_LE(side, 2.1);

    // Top speed on a side, then boosted and slowed.
    ASSERT_TRUE(runUntil([&] { return car->remainingDistance() < 12; }, 200));
    const float normal = length(body->velocity());
    EXPECT_GT(normal, 10);
    EXPECT_LT(normal, 12.5f);
    car->boostCharacter();
    frames(30);
    const float boosted = length(body->velocity());
    EXPECT_GT(boosted, 1.8f * normal);
    ASSERT_TRUE(runUntil([&] { return car->DEBUFF == DebuffState::NONE; }, 200));
    frames(60);
    car->slowCharacter();
    frames(30);
    const float slowed = length(body->velocity());
    EXPECT_LT(slowed, 0.3f * normal);
    EXPECT_GT(slowed, 0.5f) << "a slowed car still crawls on";

    // A jump rises well above the lowest obstacle (0.8 high) and a stack of two (1.6).
    ASSERT_TRUE(runUntil([&] { return car->DEBUFF == DebuffState::NONE && car->m_section == Section::Left; }, 400));
    ASSERT_TRUE(runUntil([&] { return car->isReadyToRoll() && car->remainingDistance() < 15; }, 200));
    const float takeOff = body->position().y;
    tap();
    ASSERT_TRUE(runUntil([&] { return car->m_jumpState == JumpState::FirstJumping; }, 3));
    float apex = takeOff;
    ASSERT_TRUE(runUntil([&] {
        apex = std::max(apex, body->position().y);
        return car->m_jumpState == JumpState::Ground;
    }, 120));
    EXPECT_GT(apex - takeOff, 3.5f);
}

} // namespace
} // namespace rr::test
