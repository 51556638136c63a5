// A steady physics step allocates nothing, and neither do bodies and colliders leaving and joining
// the world again: counted through the global operator new and through Bullet's own allocator hook.

#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocCounter.h"

namespace {
void* countedBulletAlloc(std::size_t size) {
    rr::test::countAllocation();
    return std::malloc(size);
}
void bulletFree(void* p) { std::free(p); }

/// Counts every allocation, ours and Bullet's, while it lives.
struct CountAllocations {
    CountAllocations() {
        btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
        rr::test::startCountingAllocations();
    }
    ~CountAllocations() { stop(); }
    long stop() {
        if (!counting_) return result_;
        counting_ = false;
        result_ = rr::test::stopCountingAllocations();
        btAlignedAllocSetCustom(nullptr, nullptr);
        return result_;
    }

private:
    bool counting_ = true;
    long result_ = 0;
};
}  // namespace

namespace rr::test {
namespace {

struct Counter : Behaviour {
    int contacts = 0;
    void onContactBegin(SceneObject&) override { ++contacts; }
};

TEST_F(PhysicsFixture, SteadyStepsAllocateNothing) {
    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    floor(0.0f)->getComponent<BoxCollider>()->setBounciness(1.0f);  // bounciness multiplies
    auto* ramp = engine.create("Ramp")->addComponent<MeshCollider>();
    ramp->setMesh({{0, 0, 5}, {0, 0, 9}, {20, 5, 9}, {20, 5, 5}}, {0, 1, 2, 0, 2, 3});

    SceneObject* car = ball({1, 0.8f, 7}, "Character");
    auto* body = car->getComponent<RigidBody>();
    body->setMaxAngularVelocity(2);  // 1 unit/s: still on the ramp at the end
    body->setFreezePosition({.z = true});
    SceneObject* bouncer = ball({-5, 2, -5}, "Bouncer");
    bouncer->getComponent<SphereCollider>()->setBounciness(1.0f);
    auto* counter = bouncer->addComponent<Counter>();

    std::vector<RigidBody*> boxes;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = engine.create("Obstacle");
        o->transform().setPosition({-15.0f + (i % 10) * 3.0f, 0.5f, -15.0f + (i / 10) * 2.0f});
        o->addComponent<BoxCollider>();
        auto* k = o->addComponent<RigidBody>();
        k->setKinematic(true);
        boxes.push_back(k);
    }
    float phase = 0;
    stepper->before = [&] {
        phase += 0.05f;
        for (RigidBody* k : boxes) k->movePosition(k->position() + Vec3{0, 0, 0.02f * std::sin(phase)});
        body->addForce({0, -39.81f, 0}, ForceMode::Acceleration);
        body->addTorque({0, 0, -30}, ForceMode::Impulse);
    };
    steps(40);
    startCountingAllocations();
    steps(300);
    long allocations = stopCountingAllocations();
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(counter->contacts, 3) << "the bouncing ball kept starting new contacts";
    EXPECT_GT(body->position().y, 1.2f) << "the car climbed the ramp";
}

// Pooled obstacles as a level setup uses them: each level they are hidden, put in their new
// places, shown, made kinematic and put to sleep; once active some pop, which makes them dynamic.
TEST_F(PhysicsFixture, ReactivatingPooledBodiesAllocatesNothing) {
    floor(0.0f);
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = engine.create("Obstacle");
        o->addComponent<BoxCollider>()->setSize({0.8f, 1.0f, 0.8f});
        o->addComponent<RigidBody>()->setKinematic(i % 2 == 0);
        boxes.push_back(o);
    }
    auto level = [&](float height) {
        for (SceneObject* o : boxes) o->setActive(false);
        steps(3);
        for (int i = 0; i < 40; ++i) {
            boxes[i]->transform().setPosition({-15.0f + (i % 10) * 3.0f, height, -15.0f + (i / 10) * 3.0f});
            boxes[i]->setActive(true);
            auto* body = boxes[i]->getComponent<RigidBody>();
            body->setKinematic(i % 2 == 0);  // last level's popped obstacles were left dynamic
            if (i % 2 == 0) body->sleep();
        }
        steps(10);
        for (int i = 0; i < 40; i += 4) {
            auto* body = boxes[i]->getComponent<RigidBody>();
            body->setKinematic(false);
            body->wakeUp();
        }
        steps(60);
    };
    level(0.5f);  // the first level makes the bodies and grows every list to what a level needs

    CountAllocations counting;
    level(2.5f);
    long allocations = counting.stop();
    EXPECT_EQ(allocations, 0);

    // The second level really ran: every box is in the world, the popped and the dynamic ones fell
    // the 2 units onto the floor, the others stand where they were put.
    EXPECT_EQ(world.bodyCount(), 40u);
    for (int i = 0; i < 40; ++i) {
        bool falls = i % 2 == 1 || i % 4 == 0;
        EXPECT_NEAR(boxes[i]->transform().position().y, falls ? 0.5f : 2.5f, 0.02f) << "box " << i;
    }
}

// Static geometry shown and hidden per level (walls and a ramp mesh), and a crate whose body is
// switched off and on, its collider standing alone meanwhile.
TEST_F(PhysicsFixture, ReactivatingStaticCollidersAllocatesNothing) {
    floor(0.0f);
    auto* ramp = engine.create("Ramp")->addComponent<MeshCollider>();
    ramp->setMesh({{0, 0, 5}, {0, 0, 9}, {20, 5, 9}, {20, 5, 5}}, {0, 1, 2, 0, 2, 3});
    std::vector<SceneObject*> walls;
    for (int i = 0; i < 20; ++i) {
        SceneObject* w = engine.create("Wall");
        w->addComponent<BoxCollider>()->setSize({1, 2, 0.5f});
        walls.push_back(w);
    }
    SceneObject* crate = engine.create("Crate");
    crate->transform().setPosition({-10, 0.5f, -10});
    crate->addComponent<BoxCollider>();
    auto* crateBody = crate->addComponent<RigidBody>();
    SceneObject* rider = ball({-10, 2, -10}, "Rider");  // rests on the crate

    auto level = [&](float z) {
        ramp->object().setActive(false);
        for (SceneObject* w : walls) w->setActive(false);
        crateBody->setEnabled(false);
        steps(3);
        for (int i = 0; i < 20; ++i) {
            walls[i]->transform().setPosition({-10.0f + i, 1, z});
            walls[i]->setActive(true);
        }
        ramp->object().setActive(true);
        steps(3);
        crateBody->setEnabled(true);
        steps(30);
    };
    level(-3.0f);

    CountAllocations counting;
    level(3.0f);
    long allocations = counting.stop();
    EXPECT_EQ(allocations, 0);

    EXPECT_EQ(world.staticColliderCount(), 22u) << "floor, ramp and 20 walls";
    auto hit = world.raycast({0, 1, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, walls[10]);
    EXPECT_NEAR(hit->distance, 2.75f, 1e-3f) << "the wall stands in its new place";
    EXPECT_NEAR(rider->transform().position().y, 1.5f, 0.02f) << "the ball still rests on the crate";
}

} // namespace
} // namespace rr::test
