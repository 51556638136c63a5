// A steady physics step allocates nothing: counted through the global operator new and through
// Bullet's own allocator hook.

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

} // namespace
} // namespace rr::test
