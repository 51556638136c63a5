// Bodies and colliders join the world when active and enabled and leave it otherwise.

#include <cmath>
#include <functional>
#include <memory>

#include "tests/physics/PhysicsFixture.h"

namespace rr::test {
namespace {

// GoogleTest cases that take bodies and colliders out of a PhysicsWorld and put them back, by
// switching an object or a component off and on, and then check where they stand, how they move
// and what rays hit. Changes made during the absence (pose, size, scale) must show after the
// return, while speed and pending forces must not. The fixture supplies the engine, world, log and
// trace. Most tests advance with steps(n), which runs n frames of one 0.02 s physics step; some
// call world.step directly and leave the engine's frame out. Expected figures follow from
// unit-sized shapes, gravity of 9.81 and that step.
TEST_F(PhysicsFixture, InactiveFloorLetsTheBallThroughAndComesBackWhereItWas) {
    SceneObject* f = floor(0.0f);
    SceneObject* b = ball({0, 1, 0});
    record(b);
    auto* body = b->getComponent<RigidBody>();
    // 150 steps are 3 s: the ball drops 0.5 to its resting height, its own radius above the floor,
    // and then lies still long enough to fall asleep.
    steps(150);
    ASSERT_NEAR(body->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body->isSleeping()) << "resting long enough to sleep, so leaving must wake it";

    f->setActive(false);
    EXPECT_EQ(world.staticColliderCount(), 0u);
    // 30 steps are 0.6 s of free fall, about 1.8 units, which takes the ball from 0.5 to about
    // -1.3.
    steps(30);
    EXPECT_LT(body->position().y, -1.0f) << "fell through the inactive floor";

    f->setActive(true);
    // The ball is below the floor by now and still falling, so it is lifted above it and stopped
    // before the second landing.
    body->setPosition({0, 2, 0});
    body->setVelocity({});
    steps(60);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f) << "landed on the floor again";
    // The floor's departure ended the first contact, so the second landing counts as a new begin.
    EXPECT_EQ(count("Ball begin Floor/Untagged"), 2);
}

TEST_F(PhysicsFixture, InactiveBodyLeavesAndReturnsWhereItsObjectIsNow) {
    floor(0.0f);
    SceneObject* b = ball({0, 3, 0});
    auto* body = b->getComponent<RigidBody>();
    steps(10);
    // Ten steps give about -1.96 units/s. The body must be moving here, or the zero velocity
    // checked after its return would prove nothing.
    ASSERT_LT(body->velocity().y, -1.0f);
    ASSERT_EQ(world.bodyCount(), 1u);

    b->setActive(false);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_FALSE(body->inWorld());
    // Only the transform is moved; the body has to pick the place up when it joins again.
    b->transform().setPosition({5, 4, 0});
    steps(10);
    EXPECT_EQ(b->transform().position(), (Vec3{5, 4, 0})) << "nothing moves an inactive object";

    b->setActive(true);
    // Checked before a step runs, so joining alone must have copied the pose and cleared the
    // speed.
    EXPECT_EQ(body->position(), (Vec3{5, 4, 0}));
    EXPECT_EQ(body->velocity(), Vec3{});
    // The fall of 3.5 units takes about 42 steps; the rest let the ball settle. An x still at 5
    // shows that no sideways motion came back.
    steps(60);
    EXPECT_NEAR(body->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
}

// Gives the body speed, spin and a pending force, takes it out, and checks its state twice: right
// after it joins, and after one step, when a leftover force would show.
TEST_F(PhysicsFixture, BodyComesBackExactlyWhereItsObjectIsWithoutMotion) {
    SceneObject* b = ball({0, 20, 0});
    auto* body = b->getComponent<RigidBody>();
    body->setVelocity({4, 2, -3});
    body->setAngularVelocity({1, 0, 6});
    steps(5);
    body->addForce({500, 0, 0});  // due in the next tick, which never comes for this life
    b->setActive(false);

    const Vec3 there{3, 8, -2};
    const Quat turned = fromEuler({0, 90, 30});
    b->transform().setPosition(there);
    b->transform().setRotation(turned);
    b->setActive(true);
    EXPECT_EQ(body->position(), there);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared, not its sign.
    EXPECT_GT(std::fabs(dot(body->rotation(), turned)), 1.0f - 1e-6f) << "Bullet keeps the rotation as a matrix";
    EXPECT_EQ(body->velocity(), Vec3{});
    EXPECT_EQ(body->angularVelocity(), Vec3{});
    EXPECT_FALSE(body->isSleeping());

    // One step is enough: had the force of 500 survived on a mass of 1, x would now move at 500 *
    // 0.02 = 10 units/s.
    steps(1);
    const float dt = static_cast<float>(engine.fixedStep());
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f) << "the force of the last life is gone";
    EXPECT_NEAR(body->velocity().y, -9.81f * dt, 1e-4f) << "gravity alone acts";
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-6f);
    EXPECT_LT(length(body->angularVelocity()), 1e-6f);
    EXPECT_NEAR(body->position().x, there.x, 1e-6f);
    EXPECT_NEAR(body->position().z, there.z, 1e-6f);
    EXPECT_GT(std::fabs(dot(body->rotation(), turned)), 1.0f - 1e-6f) << "no spin left";
}

// A kinematic body's velocity comes from how far it moved in a step. The jump made while it is
// away must not count as such a move, or it would shove whatever stands beside its new place.
TEST_F(PhysicsFixture, KinematicBodyMovedWhileInactiveGainsNoSpeedFromTheJump) {
    SceneObject* o = engine.create("Pusher");
    o->transform().setPosition({0, 0.5f, 0});
    o->addComponent<BoxCollider>();
    auto* body = o->addComponent<RigidBody>();
    body->setKinematic(true);
    for (int i = 0; i < 5; ++i) {
        body->movePosition(body->position() + Vec3{0.1f, 0, 0});
        steps(1);
    }
    // 0.1 units in 0.02 s is 5 units/s, so velocity is indeed derived from movement before the
    // jump is tried.
    ASSERT_NEAR(body->velocity().x, 5.0f, 1e-3f) << "moving at 0.1 per step";

    o->setActive(false);
    // The pusher got as far as x = 0.5, so this is a jump of 9.5 units; taken as one step's
    // movement it would be 475 units/s.
    o->transform().setPosition({10, 0.5f, 0});
    floor(0.0f);
    // The pusher's face will be at 10.5 and the ball's side at 10.55, a gap of 0.05.
    SceneObject* b = ball({11.05f, 0.5f, 0});  // just clear of the pusher's new place
    o->setActive(true);
    steps(1);
    EXPECT_EQ(body->velocity(), Vec3{}) << "a body that joins has not moved yet";
    EXPECT_EQ(body->position(), (Vec3{10, 0.5f, 0}));
    steps(30);
    EXPECT_NEAR(b->transform().position().x, 11.05f, 1e-3f) << "the ball beside it was not pushed";
}

// A body that leaves and joins again is new in every respect: beside a second world where the same
// body is made for the first time, it moves exactly alike, to the bit, until both sleep.
TEST_F(PhysicsFixture, RecycledBodyMovesExactlyLikeANewOne) {
    // Both worlds are stepped directly with this same value, so they get identical input and the
    // engine's frames play no part.
    const float dt = 0.02f;
    floor(0.0f);
    SceneObject* b = ball({0, 3, 0});
    auto* recycled = b->getComponent<RigidBody>();
    recycled->setAngularVelocity({0, 0, 5});
    for (int i = 0; i < 200; ++i) world.step(dt);  // lands, rolls and rests
    // A spell as a kinematic body, with a step taken in that state, adds to the history that
    // leaving must wipe out.
    recycled->setKinematic(true);
    world.step(dt);
    recycled->setKinematic(false);
    for (int i = 0; i < 200; ++i) world.step(dt);
    ASSERT_TRUE(recycled->isSleeping());
    recycled->setVelocity({3, 4, 0});  // it leaves in flight, spinning, with a force still due
    recycled->setAngularVelocity({0, 2, 7});
    world.step(dt);
    recycled->addForce({50, 0, 0});
    b->setActive(false);
    // This pose must equal the one given to the fresh ball below, number for number, because the
    // comparison has no tolerance.
    b->transform().setPosition({2, 1.5f, 1});
    b->transform().setRotation(fromEuler({10, 20, 30}));
    b->setActive(true);

    Log otherLog;
    otherLog.setEcho(false);
    Engine other{otherLog};
    PhysicsWorld otherWorld{otherLog};
    // The service has to be there before components are added, since they look for it then and
    // otherwise stay out of the simulation.
    other.provide<PhysicsWorld>(&otherWorld);
    SceneObject* f = other.create("Floor");
    // The same floor as the fixture's floor(0.0f), and below it the same order of collider and
    // body as in ball(), so that the two worlds differ only in the body's past.
    f->transform().setPosition({0, -0.5f, 0});
    f->addComponent<BoxCollider>()->setSize({40, 1, 40});
    SceneObject* fresh = other.create("Ball");
    fresh->transform().setPosition({2, 1.5f, 1});
    fresh->transform().setRotation(fromEuler({10, 20, 30}));
    fresh->addComponent<SphereCollider>();
    auto* made = fresh->addComponent<RigidBody>();

    int step = 0;
    // Ends once both bodies sleep, or after 400 steps (8 s), which the check below the loop treats
    // as failure.
    for (; step < 400 && !(recycled->isSleeping() && made->isSleeping()); ++step) {
        world.step(dt);
        otherWorld.step(dt);
        // Exact equality on purpose. ASSERT stops at the first step that differs, so the message
        // names where the two paths part.
        ASSERT_EQ(recycled->position(), made->position()) << "step " << step;
        ASSERT_EQ(recycled->rotation(), made->rotation()) << "step " << step;
        ASSERT_EQ(recycled->velocity(), made->velocity()) << "step " << step;
        ASSERT_EQ(recycled->angularVelocity(), made->angularVelocity()) << "step " << step;
        ASSERT_EQ(recycled->isSleeping(), made->isSleeping()) << "step " << step;
    }
    EXPECT_LT(step, 400) << "both came to rest";
    EXPECT_GT(step, 60) << "they fell, landed and rested before sleeping";
    EXPECT_NEAR(made->position().y, 0.5f, 0.02f);
    // Locals are destroyed in reverse order, so otherWorld goes before the engine; the service is
    // withdrawn first so the engine does not keep a pointer to it.
    other.provide<PhysicsWorld>(nullptr);
}

TEST_F(PhysicsFixture, BoxResizedWhileInactiveIsRebuiltAtItsNewSize) {
    floor(0.0f);
    SceneObject* crate = engine.create("Crate");
    crate->transform().setPosition({0, 0.5f, 0});
    auto* box = crate->addComponent<BoxCollider>();
    crate->addComponent<RigidBody>();
    steps(30);
    ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.02f);

    crate->setActive(false);
    box->setSize({1, 3, 1});
    // The new box reaches 1.5 below its centre, so at height 2 it starts 0.5 above the floor and
    // drops to 1.5.
    crate->transform().setPosition({0, 2, 0});
    crate->setActive(true);
    steps(60);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.02f) << "stands on its new, taller box";
    // Only the new box reaches up to a height of 2.5.
    auto hit = world.raycast({-5, 2.5f, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, crate);
    // From x = -5 to the near face at -0.5. At this height the old box, topped at 2.0, would be
    // missed.
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);

    // Moved away and back unchanged, it keeps the size it has now.
    crate->setActive(false);
    crate->setActive(true);
    steps(30);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.02f);
}

TEST_F(PhysicsFixture, ColliderChangedWhileItsBodyIsOffShapesTheBodyWhenItIsOn) {
    floor(0.0f);
    SceneObject* b = ball({0, 0.5f, 0});
    auto* body = b->getComponent<RigidBody>();
    auto* sphere = b->getComponent<SphereCollider>();
    steps(30);
    // Only the body component goes off; the object stays active, so its collider remains in the
    // world as a static one.
    body->setEnabled(false);  // the sphere stands alone meanwhile
    sphere->setRadius(1.0f);
    sphere->setCenter({0, 1, 0});
    b->transform().setPosition({0, 3, 0});
    body->setEnabled(true);
    // With rotation frozen the sphere's centre stays straight above the object; if it rolled, the
    // object's origin would swing round it and its height would say nothing.
    body->setFreezeRotation({.x = true, .y = true, .z = true});
    steps(90);
    // The centre rests at height 1 and lies 1 above the object, giving 0. The old sphere would
    // give 0.5, and the new radius without the new centre 1.0.
    EXPECT_NEAR(b->transform().position().y, 0.0f, 0.02f) << "a ball of radius 1 centred 1 above its object";
}

TEST_F(PhysicsFixture, StaticColliderChangedWhileInactiveIsRebuilt) {
    SceneObject* wall = engine.create("Wall");
    wall->transform().setPosition({0, 0, 10});
    auto* box = wall->addComponent<BoxCollider>();
    world.step(0.02);
    // The wall's centre is at 10 and its half depth 0.5, so the ray meets it at 9.5.
    ASSERT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1}, 50)->distance, 9.5f, 1e-3f);

    wall->setActive(false);
    // A depth of 3 brings the near face to 10 - 1.5 = 8.5.
    box->setSize({1, 1, 3});
    wall->setActive(true);
    world.step(0.02);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f) << "resized while inactive";

    wall->setActive(false);
    // Scale multiplies size: 3 * 2 = 6 deep, so the near face is at 10 - 3 = 7.
    wall->transform().setLocalScale({1, 1, 2});
    wall->setActive(true);
    world.step(0.02);
    hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f) << "rescaled while inactive";

    wall->setActive(false);
    wall->setActive(true);
    world.step(0.02);
    EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1}, 50)->distance, 7.0f, 1e-3f) << "unchanged, as it was";
}

TEST_F(PhysicsFixture, RaycastSeesBodiesWhereTheyAreNow) {
    floor(0.0f);
    SceneObject* b = ball({0, 3, 0});
    SceneObject* k = engine.create("Gate");
    k->transform().setPosition({4, 0.5f, 0});
    k->addComponent<BoxCollider>();
    k->addComponent<RigidBody>()->setKinematic(true);
    steps(60);
    // Casts straight down from height 5 at the given x. The checks after the toggles below run
    // with no step between, so a ray must see bodies leave and join at once.
    auto down = [&](float x) { return world.raycast({x, 5, 0}, {0, -1, 0}, 10); };
    ASSERT_TRUE(down(0).has_value());
    EXPECT_EQ(down(0)->object, b);
    EXPECT_NEAR(down(0)->distance, 4.0f, 0.02f) << "the top of the resting ball";
    EXPECT_EQ(down(4)->object, k);

    b->setActive(false);
    k->setActive(false);
    EXPECT_EQ(down(0)->object->name(), "Floor");
    EXPECT_EQ(down(4)->object->name(), "Floor");
    b->transform().setPosition({-3, 0.5f, 0});
    k->transform().setPosition({7, 0.5f, 0});
    b->setActive(true);
    k->setActive(true);
    EXPECT_EQ(down(-3)->object, b);
    EXPECT_EQ(down(7)->object, k);
    // The old places must be empty as well, or a stale copy of the body would still be hit there.
    EXPECT_EQ(down(0)->object->name(), "Floor");
    EXPECT_EQ(down(4)->object->name(), "Floor");
}

TEST_F(PhysicsFixture, DisabledBodyLeavesItsCollidersStanding) {
    SceneObject* o = engine.create("Crate");
    o->transform().setPosition({0, 0.5f, 0});
    o->addComponent<BoxCollider>();
    auto* body = o->addComponent<RigidBody>();
    EXPECT_EQ(world.bodyCount(), 1u);
    // A collider that belongs to a body is not counted as static; it moves to the static count
    // only while its body is off.
    EXPECT_EQ(world.staticColliderCount(), 0u);
    body->setEnabled(false);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.staticColliderCount(), 1u);
    SceneObject* b = ball({0, 3, 0});
    steps(60);
    // The crate's top is at 1, and the ball's centre rests its radius of 0.5 above that.
    EXPECT_NEAR(b->getComponent<RigidBody>()->position().y, 1.5f, 0.02f) << "rests on the standing crate";
    body->setEnabled(true);
    EXPECT_EQ(world.bodyCount(), 2u);
    EXPECT_EQ(world.staticColliderCount(), 0u);
}

TEST_F(PhysicsFixture, ScaleAndCentersShapeTheBody) {
    floor(0.0f);
    // A ball scaled by 2 (radius 1), and a body of two offset boxes whose lowest face is 0.25 below
    // the object's origin.
    SceneObject* big = ball({-5, 3, 0}, "Big");
    // ball() has already built the body at scale 1, so this change needs the rejoin below to take
    // effect.
    big->transform().setLocalScale({2, 2, 2});
    big->setActive(false);
    big->setActive(true);  // the shape is built at the scale of the moment it joins

    SceneObject* pair = engine.create("Pair");
    pair->transform().setPosition({5, 3, 0});
    auto* body = pair->addComponent<RigidBody>();
    auto* low = pair->addComponent<BoxCollider>();  // added after the body: the body takes it in
    low->setSize({2, 0.5f, 2});
    auto* high = pair->addComponent<BoxCollider>();
    high->setSize({0.5f, 0.5f, 0.5f});
    // This box spans heights 0.75 to 1.25 above the origin, clear of the low one, so the low box
    // alone meets the floor.
    high->setCenter({0, 1, 0});
    body->setFreezeRotation({.x = true, .y = true, .z = true});
    steps(100);
    EXPECT_NEAR(big->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(pair->transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(world.staticColliderCount(), 1u) << "only the floor stands alone";
}

// Small boxes on a ramp mesh: Bullet keeps a box's margin inside its extents and rounds its edges
// by it, so too large a margin makes a small box a ball that rolls down the ramp.
TEST_F(PhysicsFixture, SmallBoxesStayBoxes) {
    const float sizes[] = {0.1f, 0.3f, 1.0f};
    const Quat tilt = fromEuler({0, 0, 14});
    auto* flat = engine.create("Flat")->addComponent<MeshCollider>();
    // The corners are wound so that both triangles face up, towards the boxes.
    flat->setMesh({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}, {0, 1, 2, 0, 2, 3});
    SceneObject* slope = engine.create("Slope");
    // At z = 30 the slope covers about z 20 to 40 and stays clear of the flat mesh, which ends at
    // 10.
    slope->transform().setPosition({0, 0, 30});
    slope->transform().setRotation(tilt);
    slope->addComponent<MeshCollider>()->setMesh({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}},
                                                 {0, 1, 2, 0, 2, 3});
    struct Placed {
        SceneObject* dropped;
        SceneObject* onSlope;
        Vec3 slopeStart;
    };
    std::vector<Placed> boxes;
    for (int i = 0; i < 3; ++i) {
        float s = sizes[i];
        Placed p;
        p.dropped = engine.create("Dropped");
        p.dropped->transform().setPosition({i * 3.0f - 3.0f, 1.0f, -5});
        p.onSlope = engine.create("OnSlope");
        // The offset is worked out in the ramp's own axes and then turned with it: half a box plus
        // a gap of 0.001 along the ramp's normal. A box of 0.3 has its centre 0.151 off the
        // surface.
        p.slopeStart = Vec3{0, 0, 30} + tilt * Vec3{i * 3.0f - 3.0f, s / 2 + 0.001f, 0};
        p.onSlope->transform().setPosition(p.slopeStart);
        p.onSlope->transform().setRotation(tilt);
        for (SceneObject* o : {p.dropped, p.onSlope}) {
            o->addComponent<BoxCollider>()->setSize({s, s, s});
            o->addComponent<RigidBody>();
        }
        boxes.push_back(p);
    }
    steps(150);
    for (int i = 0; i < 3; ++i) {
        float s = sizes[i];
        // The tolerance grows with the box: 0.005 for a size of 0.1, 0.05 for a size of 1.
        EXPECT_NEAR(boxes[i].dropped->transform().position().y, s / 2, 0.05f * s) << "size " << s;
        // A box that tips over even once moves by its size and turns by 90 degrees.
        EXPECT_LT(distance(boxes[i].onSlope->transform().position(), boxes[i].slopeStart), s) << "size " << s;
        // The dot product of two unit quaternions is the cosine of half the angle between them: a
        // quarter turn gives 0.707, and twice its arc cosine is 90 degrees.
        float cosHalf = std::fabs(dot(boxes[i].onSlope->transform().rotation(), tilt));
        // Rounding can lift the cosine just over 1, where acos returns NaN; fmin keeps it in
        // range.
        float turned = 2.0f * std::acos(std::fmin(1.0f, cosHalf));
        EXPECT_LT(rad2deg(turned), 10.0f) << "size " << s << " rolled";
    }
}

TEST_F(PhysicsFixture, MeshColliderIsStaticOnly) {
    SceneObject* o = engine.create("Rock");
    o->transform().setPosition({0, 5, 0});
    auto* body = o->addComponent<RigidBody>();
    // Without gravity the rock stays at height 5, within reach of the ray below.
    body->setUseGravity(false);
    auto* mesh = o->addComponent<MeshCollider>();
    // The mesh data itself is valid and accepted; what is refused is the collider's place in the
    // body.
    ASSERT_TRUE(mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_TRUE(log.contains("mesh collider cannot be part of the rigid body of \"Rock\""));
    // The ray passes inside the triangle's outline and through its height, so a miss shows that
    // the mesh joined neither as part of the body nor as a static collider.
    EXPECT_FALSE(world.raycast({0.2f, 10, 0.2f}, {0, -1, 0}, 20).has_value());
}

// One refused mesh: name becomes the test's suffix, and message is a piece of text that the log
// must contain.
struct BadMesh {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;
    const char* message;
    // GoogleTest finds this by argument lookup and prints the case's name when a test fails, in
    // place of the raw contents.
    friend void PrintTo(const BadMesh& c, std::ostream* os) { *os << c.name; }
};

class MeshData : public PhysicsFixture, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(MeshData, BadDataIsRefusedAndTheOldMeshKept) {
    SceneObject* o = engine.create("Ground");
    auto* mesh = o->addComponent<MeshCollider>();
    ASSERT_TRUE(mesh->setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}));
    world.step(0.02);
    ASSERT_TRUE(world.raycast({1, 3, 1}, {0, -1, 0}, 10).has_value());

    EXPECT_FALSE(mesh->setMesh(GetParam().vertices, GetParam().triangles));
    EXPECT_TRUE(log.contains(GetParam().message)) << log.recent().back();
    // The two triangles of the good mesh have six indices, while the bad cases bring three or
    // four, so six means the old data stayed.
    EXPECT_EQ(mesh->triangles().size(), 6u);
    world.step(0.02);
    // The stored indices could survive while the collision shape was lost; the ray checks the
    // shape itself.
    EXPECT_TRUE(world.raycast({1, 3, 1}, {0, -1, 0}, 10).has_value());
}

// The suffix comes from the case's name, which GoogleTest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshData,
    ::testing::Values(BadMesh{"PartTriangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0}, "not a whole number"},
                      BadMesh{"IndexPastEnd", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "index 3 past the 3"},
                      BadMesh{"NotFinite", {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, StaticColliderFollowsItsObject) {
    SceneObject* wall = engine.create("Wall");
    wall->setTag("Stairs");
    wall->transform().setPosition({0, 0, 10});
    auto* box = wall->addComponent<BoxCollider>();
    box->setSize({4, 4, 1});
    world.step(0.02);
    // The direction is 2 long on purpose: the hit still reads 9.5 and not 4.75, so distance is in
    // world units whatever the direction's length.
    auto hit = world.raycast({0, 0, 0}, {0, 0, 2}, 50);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    wall->transform().setPosition({0, 0, 20});
    world.step(0.02);
    hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);

    wall->transform().setLocalScale({1, 1, 3});
    world.step(0.02);
    hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit.has_value());
    // A depth of 1 scaled by 3 puts the near face at 20 - 1.5 = 18.5.
    EXPECT_NEAR(hit->distance, 18.5f, 1e-3f) << "a scaled object scales its collider";
}

TEST_F(PhysicsFixture, CollidersFollowEveryChangeAboveThem) {
    // A static wall and a kinematic box two levels down: whatever moves, turns, scales or
    // re-parents anywhere above them, the world sees them where their objects now are.
    SceneObject* base = engine.create("Base");
    SceneObject* arm = engine.create("Arm", base);
    SceneObject* wall = engine.create("Wall", arm);
    wall->transform().setLocalPosition({0, 0, 10});
    wall->addComponent<BoxCollider>()->setSize({4, 4, 1});
    SceneObject* box = engine.create("Box", arm);
    // Height 30 keeps the box off the ray along z until the last change swings it down.
    box->transform().setLocalPosition({0, 30, 0});
    box->addComponent<BoxCollider>();
    auto* kinematic = box->addComponent<RigidBody>();
    kinematic->setKinematic(true);
    SceneObject* elsewhere = engine.create("Elsewhere");
    elsewhere->transform().setPosition({0, 0, 5});
    // The object is checked as well as the hit: after the last change the box lies on the ray at z
    // = 66, and only this test turns that hit into -1.
    const auto wallDistance = [&] {
        auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100);
        return hit && hit->object == wall ? hit->distance : -1.0f;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        float wallDistance;  ///< along +z from the origin; -1: the ray misses it
        Vec3 box;
    };
    // The changes add up, so their order matters. With the parent scaled, the wall's centre is at
    // 10 + 10 * 2 = 30 and its half depth 1, giving 29. Re-parenting with false keeps the local
    // pose, so under the new parent at z = 5 the centre is at 25 and the face at 24. The last turn
    // carries +y to +z: the box goes from height 60 to z = 6 + 60 = 66, and the wall swings below
    // the ray.
    const Change changes[] = {
        {"nothing yet", [] {}, 9.5f, {0, 30, 0}},
        {"the grandparent moved", [&] { base->transform().setPosition({0, 0, 10}); }, 19.5f, {0, 30, 10}},
        {"the parent scaled", [&] { arm->transform().setLocalScale({1, 2, 2}); }, 29.0f, {0, 60, 10}},
        {"the grandparent turned", [&] { base->transform().setLocalEulerAngles({0, 180, 0}); }, -1.0f, {0, 60, 10}},
        {"the parent re-parented",
         [&] { arm->transform().setParent(&elsewhere->transform(), false); }, 24.0f, {0, 60, 5}},
        {"the new grandparent moved", [&] { elsewhere->transform().translate({0, 0, 1}); }, 25.0f, {0, 60, 6}},
        {"the parent turned", [&] { arm->transform().rotate({90, 0, 0}); }, -1.0f, {0, 0, 66}},
    };
    for (const Change& c : changes) {
        c.apply();
        steps(1);
        EXPECT_NEAR(wallDistance(), c.wallDistance, 1e-3f) << c.what;
        // Read from the body, not the transform, since the transform would be right even if the
        // world had not followed.
        const Vec3 at = kinematic->position();
        EXPECT_NEAR(length(at - c.box), 0.0f, 1e-3f)
            << c.what << ": the box is at " << at.x << ", " << at.y << ", " << at.z;
    }
}

TEST_F(PhysicsFixture, RaycastSkipsTriggersAndBadRays) {
    SceneObject* gem = engine.create("Gem");
    gem->transform().setPosition({0, 0, 5});
    // The gem sits in front of the wall, so a ray that counted triggers would stop at 4.5.
    gem->addComponent<SphereCollider>()->setTrigger(true);
    SceneObject* wall = engine.create("Wall");
    wall->transform().setPosition({0, 0, 10});
    wall->addComponent<BoxCollider>();
    world.step(0.02);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, wall);
    // The wall's face is at 9.5, half a unit beyond this ray's end.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 9).has_value()) << "too short";
    // A zero direction and a negative length give no hit, where a usable ray from the same point
    // would find the wall.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 50).has_value());
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1).has_value());
}

// Built on the plain engine fixture, which provides no PhysicsWorld here: components must report
// that once added and still accept calls.
TEST_F(EngineFixture, ComponentsWithoutAWorldSaySo) {
    SceneObject* o = engine.create("Lonely");
    o->addComponent<SphereCollider>();
    auto* body = o->addComponent<RigidBody>();
    EXPECT_TRUE(log.contains("no PhysicsWorld service: the body of \"Lonely\" is not simulated"));
    EXPECT_FALSE(body->inWorld());
    // On a mass of 1 this impulse would give a speed of 1 in a world; outside one it leaves the
    // velocity at zero.
    body->addForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(body->velocity(), Vec3{});
    SceneObject* s = engine.create("Rock");
    s->addComponent<BoxCollider>();
    EXPECT_TRUE(log.contains("no PhysicsWorld service: the collider does nothing (object \"Rock\")"));
}

TEST_F(PhysicsFixture, BadInputIsLoggedAndIgnored) {
    auto* body = ball({0, 5, 0})->getComponent<RigidBody>();
    body->setMass(-1);
    EXPECT_EQ(body->mass(), 1.0f);
    body->addForce({NAN, 0, 0}, ForceMode::Impulse);
    body->addTorque({0, INFINITY, 0}, ForceMode::Impulse);
    EXPECT_TRUE(log.contains("not finite"));
    world.step(0);
    world.step(-1);
    // No frame has run yet, so the count covers just the two refused calls.
    EXPECT_EQ(world.stepCount(), 0u);
    EXPECT_TRUE(log.contains("step needs a positive time"));
    steps(5);
    EXPECT_TRUE(std::isfinite(body->position().y));
    // Exactly zero: a NaN taken in earlier would have spread to the position by now, and nothing
    // else pushes sideways.
    EXPECT_EQ(body->position().x, 0.0f);
}

TEST_F(PhysicsFixture, WorldGoingFirstLeavesComponentsSafe) {
    auto early = std::make_unique<PhysicsWorld>(log);
    // Replaces the fixture's world as the service before the objects are made, so they join this
    // one.
    engine.provide<PhysicsWorld>(early.get());
    SceneObject* b = ball({0, 5, 0});
    SceneObject* f = floor(0.0f);
    EXPECT_EQ(early->bodyCount(), 1u);
    // The service is withdrawn before the world is destroyed, so that the engine does not hand out
    // a dangling pointer.
    engine.provide<PhysicsWorld>(nullptr);
    early.reset();
    EXPECT_FALSE(b->getComponent<RigidBody>()->inWorld());
    // Switching off and destroying normally take things out of the world; here they must cope with
    // the world being gone already.
    b->setActive(false);
    f->setActive(false);
    engine.destroy(b);
    frames(1);
}

} // namespace
} // namespace rr::test
