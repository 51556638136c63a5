// The dune buggy's suspension rig on the real scene: its wheels hang down in the air and the
// struts, arms and wheel carriers follow them; a pair with an unset end is left alone; the front
// carriers ease towards their steering targets.

#include <cmath>

#include "game/scenes/CarModels.h"
#include "game/vehicle/BuggySuspension.h"
#include "game/vehicle/WheelTravel.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

float angleBetween(Vec3 a, Vec3 b) {
    return rad2deg(std::acos(std::clamp(dot(normalized(a), normalized(b)), -1.0f, 1.0f)));
}

struct Suspension : CarFixture {
    SceneObject* buggy = nullptr;
    BuggySuspension* rig = nullptr;

    bool startBuggy() {
        store->setInt("CharacterIndex", kSuspensionCar);
        if (!start()) return false;
        buggy = live(game->carParent)->child(kSuspensionCar);
        rig = buggy ? buggy->getComponent<BuggySuspension>() : nullptr;
        if (!rig) ADD_FAILURE() << "the buggy has no suspension rig";
        // Settled on its wheels, as on the road.
        if (car) car->m_jumpState = JumpState::Ground;
        frames(10);
        return rig != nullptr;
    }
    /// Lifts the car off the ground as far as the models know, so the wheels hang down.
    void airborne(int n) {
        car->m_jumpState = JumpState::FirstJumping;
        frames(n);
    }
    /// True when `first` points at `second` and its stretched bar ends on it.
    static void expectSpans(Transform* first, Transform* second, float rest, const char* what) {
        const Vec3 to = second->position() - first->position();
        EXPECT_LT(angleBetween(first->forward(), to), 0.5f) << what;
        EXPECT_NEAR(first->localScale().z, length(to) / rest, 2e-3f) << what;
        EXPECT_LT(distance(first->transformPoint({0, 0, rest}), second->position()), 2e-3f) << what;
    }
};

TEST_F(Suspension, TheRigStretchesAndFollowsTheWheelsAsTheyHangInTheAir) {
    ASSERT_TRUE(startBuggy());
    for (int n = 1; n <= BuggySuspension::kStretchCount; ++n) EXPECT_GT(rig->restLength(n), 0.05f) << "part " << n;
    const float restY = rig->corners[BuggySuspension::BackLeft].wheel->localPosition().y;

    airborne(30);
    const float hang = buggy->getComponent<WheelTravel>()->drop;
    EXPECT_NEAR(rig->corners[BuggySuspension::BackLeft].wheel->localPosition().y, restY - hang, 1e-4f) << "the wheels hang down in the air";
    EXPECT_LT(distance(rig->corners[BuggySuspension::BackLeft].carrier->position(), rig->corners[BuggySuspension::BackLeft].wheel->position()), 1e-4f);
    EXPECT_LT(distance(rig->corners[BuggySuspension::FrontRight].carrier->position(), rig->corners[BuggySuspension::FrontRight].wheel->position()), 1e-4f);
    // Rear left A (part 1) and front right D (part 16) reach their moved ends.
    expectSpans(rig->corners[BuggySuspension::BackLeft].arms[0][0], rig->corners[BuggySuspension::BackLeft].arms[0][1], rig->restLength(1), "rear left A");
    expectSpans(rig->corners[BuggySuspension::FrontRight].arms[3][0], rig->corners[BuggySuspension::FrontRight].arms[3][1], rig->restLength(16), "front right D");
    EXPECT_NE(rig->corners[BuggySuspension::BackLeft].arms[0][0]->localScale().z, 1.0f) << "the arm stretched or shrank with the wheel";
    // The strut's two ends face each other.
    const Vec3 strut = rig->corners[BuggySuspension::BackRight].strutBottom->position() - rig->corners[BuggySuspension::BackRight].strutTop->position();
    EXPECT_LT(angleBetween(rig->corners[BuggySuspension::BackRight].strutTop->forward(), strut), 0.5f);
    EXPECT_LT(angleBetween(rig->corners[BuggySuspension::BackRight].strutBottom->forward(), -strut), 0.5f);

    // Landed again, everything is back at rest length.
    car->m_jumpState = JumpState::Ground;
    frames(30);
    EXPECT_NEAR(rig->corners[BuggySuspension::BackLeft].arms[0][0]->localScale().z, 1.0f, 2e-3f);
}

TEST_F(Suspension, APairWithAnUnsetEndIsSkipped) {
    ASSERT_TRUE(startBuggy());
    Transform* loose = rig->corners[BuggySuspension::FrontLeft].arms[0][0];
    rig->corners[BuggySuspension::FrontLeft].arms[0][1] = nullptr;
    rig->corners[BuggySuspension::BackLeft].strutBottom = nullptr;
    const Quat looseTurn = loose->localRotation();
    const Vec3 looseScale = loose->localScale();
    const Quat strutTurn = rig->corners[BuggySuspension::BackLeft].strutTop->localRotation();
    airborne(30);
    EXPECT_EQ(loose->localScale(), looseScale);
    EXPECT_EQ(loose->localRotation(), looseTurn);
    EXPECT_EQ(rig->corners[BuggySuspension::BackLeft].strutTop->localRotation(), strutTurn);
    // The complete pairs go on working.
    expectSpans(rig->corners[BuggySuspension::FrontLeft].arms[1][0], rig->corners[BuggySuspension::FrontLeft].arms[1][1], rig->restLength(10), "front left B");
}

TEST_F(Suspension, FrontCarriersEaseTowardsTheirSteeringTargets) {
    ASSERT_TRUE(startBuggy());
    frames(5);
    const auto wanted = [&] {
        Vec3 w = rig->steerTargets[0]->position() - rig->corners[BuggySuspension::FrontLeft].carrier->position();
        w.y = 0;
        return -w;
    };
    EXPECT_LT(angleBetween(rig->corners[BuggySuspension::FrontLeft].carrier->forward(), wanted()), 1.0f) << "settled on its target";
    // Turn the target 30 degrees about the carrier: the carrier follows by a third each frame (dt x 20).
    Transform* target = rig->steerTargets[0];
    const Vec3 pivot = rig->corners[BuggySuspension::FrontLeft].carrier->position();
    target->setPosition(pivot + fromAxisAngle({0, 1, 0}, 30) * (target->position() - pivot));
    const float before = angleBetween(rig->corners[BuggySuspension::FrontLeft].carrier->forward(), wanted());
    frames(1);
    const float after = angleBetween(rig->corners[BuggySuspension::FrontLeft].carrier->forward(), wanted());
    EXPECT_NEAR(before, 30, 1.0f);
    EXPECT_NEAR(after, before * (1 - 20.0f / 60.0f), 1.5f);
    frames(30);
    EXPECT_LT(angleBetween(rig->corners[BuggySuspension::FrontLeft].carrier->forward(), wanted()), 0.5f);
    // The rear carriers do not steer.
    EXPECT_EQ(rig->corners[BuggySuspension::BackLeft].carrier->localRotation(), fromEuler({0, 180, 0}));
}

} // namespace
} // namespace rr::test
