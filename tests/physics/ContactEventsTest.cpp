// Contact-begin and trigger-enter events: once per start of a touch, to both objects, and safe when
// a handler deactivates or destroys objects while events are being handed out.

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace rr::test {
namespace {

TEST_F(PhysicsFixture, ContactBeginsOncePerTouchForBothObjects) {
    SceneObject* f = floor(0.0f);
    f->setTag("Stairs");
    SceneObject* b = ball({0, 2, 0}, "Character");
    b->setTag("Player");
    record(f);
    record(b);

    steps(150);  // falls, lands, rests (and falls asleep)
    EXPECT_EQ(trace.joined(), "Floor begin Character/Player Character begin Floor/Stairs");
    auto* body = b->getComponent<RigidBody>();
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);

    // Lifted off and dropped again: a new touch.
    body->setPosition({0, 2, 0});
    steps(60);
    EXPECT_EQ(count("Floor begin Character/Player"), 2);
    EXPECT_EQ(count("Character begin Floor/Stairs"), 2);
    EXPECT_EQ(trace.events.size(), 4u);
}

TEST_F(PhysicsFixture, RollingAlongAFloorIsOneTouch) {
    floor(0.0f);
    SceneObject* b = ball({0, 0.5f, 0});
    record(b);
    auto* body = b->getComponent<RigidBody>();
    stepper->before = [&] { body->addTorque({0, 0, -0.5f}, ForceMode::Impulse); };
    steps(100);
    EXPECT_GT(body->position().x, 5.0f);
    EXPECT_EQ(trace.joined(), "Ball begin Floor/Untagged");
}

struct TriggerCase {
    const char* name;
    bool movingBodyIsTrigger;  // else the static box is the trigger
    friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
};

class Triggers : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, ReportEntryAndNeverPush) {
    SceneObject* gem = engine.create("Gem");
    gem->transform().setPosition({3, 1, 0});
    auto* box = gem->addComponent<BoxCollider>();
    SceneObject* car = ball({0, 1, 0}, "Character");
    auto* body = car->getComponent<RigidBody>();
    body->setUseGravity(false);
    if (GetParam().movingBodyIsTrigger)
        car->getComponent<SphereCollider>()->setTrigger(true);
    else
        box->setTrigger(true);
    record(gem);
    record(car);
    body->setVelocity({5, 0, 0});

    Vec3 worst{};
    stepper->after = [&] {
        Vec3 d = body->velocity() - Vec3{5, 0, 0};
        worst = {std::fmax(worst.x, std::fabs(d.x)), std::fmax(worst.y, std::fabs(d.y)),
                 std::fmax(worst.z, std::fabs(d.z))};
    };
    steps(60);  // straight through the box and out the other side
    EXPECT_EQ(trace.joined(), "Gem trigger Character/Untagged Character trigger Gem/Untagged");
    EXPECT_EQ(worst, Vec3{});
    EXPECT_NEAR(body->position().x, 6.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Which, Triggers,
                         ::testing::Values(TriggerCase{"StaticTrigger", false}, TriggerCase{"BodyTrigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, KinematicObstacleTouchingTheCarIsAContact) {
    floor(0.0f);
    SceneObject* car = ball({0, 0.5f, 0}, "Character");
    SceneObject* obstacle = engine.create("Obstacle");
    obstacle->setTag("Obstacles");
    obstacle->transform().setPosition({3, 0.5f, 0});
    obstacle->addComponent<BoxCollider>();
    auto* kin = obstacle->addComponent<RigidBody>();
    kin->setKinematic(true);
    record(car);
    steps(5);
    for (int i = 0; i < 30; ++i) {
        kin->movePosition(kin->position() - Vec3{0.1f, 0, 0});
        steps(1);
    }
    EXPECT_EQ(count("Character begin Obstacle/Obstacles"), 1);
}

// Handlers that take objects out while the events of one step are handed out. Two balls land on
// the floor in the same step, so the floor has two pairs to report; the floor (made first) is the
// first object of both pairs.
enum class Actor { Floor, FirstBall };
enum class Action { DeactivateSelf, DestroySelf, DeactivateOther, DestroyOther };

struct DispatchCase {
    const char* name;
    Actor actor;
    Action action;
    int events;  // handed out in that step
    friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }
};

class UnsafeHandlers : public PhysicsFixture, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(UnsafeHandlers, SkipObjectsTakenOut) {
    const DispatchCase& c = GetParam();
    SceneObject* f = floor(0.0f);
    SceneObject* b1 = ball({-2, 0.6f, 0}, "Ball1");
    SceneObject* b2 = ball({2, 0.6f, 0}, "Ball2");
    ContactRecorder* rf = record(f);
    ContactRecorder* r1 = record(b1);
    record(b2);
    SceneObject* actor = c.actor == Actor::Floor ? f : b1;
    auto act = [&, actor](SceneObject& other) {
        switch (c.action) {
            case Action::DeactivateSelf: actor->setActive(false); break;
            case Action::DestroySelf: engine.destroy(actor); break;
            case Action::DeactivateOther: other.setActive(false); break;
            case Action::DestroyOther: engine.destroy(&other); break;
        }
    };
    (c.actor == Actor::Floor ? rf : r1)->onBegin = act;

    steps(10);
    EXPECT_EQ(static_cast<int>(trace.events.size()), c.events) << trace.joined();
    steps(30);  // the next steps and the end-of-frame destruction run cleanly
    EXPECT_EQ(static_cast<int>(trace.events.size()), c.events) << trace.joined();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeHandlers,
    ::testing::Values(
        // Floor reports Ball1 and stops: nothing else has both objects alive.
        DispatchCase{"FloorDeactivatesItself", Actor::Floor, Action::DeactivateSelf, 1},
        DispatchCase{"FloorDestroysItself", Actor::Floor, Action::DestroySelf, 1},
        // Floor reports each ball and takes it out before the ball hears of it.
        DispatchCase{"FloorDeactivatesEachBall", Actor::Floor, Action::DeactivateOther, 2},
        DispatchCase{"FloorDestroysEachBall", Actor::Floor, Action::DestroyOther, 2},
        // Floor reports Ball1, Ball1 reports the floor and takes it out: the second pair is skipped.
        DispatchCase{"BallDeactivatesTheFloor", Actor::FirstBall, Action::DeactivateOther, 2},
        DispatchCase{"BallDestroysTheFloor", Actor::FirstBall, Action::DestroyOther, 2},
        // Ball1 takes itself out: the second pair still goes to both.
        DispatchCase{"BallDestroysItself", Actor::FirstBall, Action::DestroySelf, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, DisabledBehaviourHearsNothing) {
    floor(0.0f);
    SceneObject* b = ball({0, 1, 0});
    ContactRecorder* r = record(b);
    r->setEnabled(false);
    steps(30);
    EXPECT_TRUE(trace.events.empty());
}

} // namespace
} // namespace rr::test
