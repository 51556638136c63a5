// Decorations: the noise terrain, the prop animation, the camera-facing and turning props, the
// pushed prop and the promotional clip panel.

#include <gtest/gtest.h>

#include "engine/base/Noise.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/scenery/AnimationScript.h"
#include "game/scenery/CrossCode.h"
#include "game/scenery/GenerateTerrain.h"
#include "game/scenery/Props.h"
#include "game/scenes/SceneWidgets.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

// Scenery components are tried here either alone in an empty engine, stepped in frames of 1/60 s,
// or inside the started game scene. A typical test adds a component to a new object, sets its
// public fields before the first frame, lets a known time pass and compares the transform, mesh or
// velocity with a value worked out from that time. Fields changed later are followed by more
// frames or an explicit recompute before anything is read again. The fixture aliases add nothing
// of their own; they only group the tests by subject.
struct Bare : ::testing::Test {
    Log log;
    // The log has to be declared before the engine, because members are built in that order and
    // this initialiser uses it. Passing it through quiet() turns the echo off before the engine's
    // constructor runs.
    Engine engine{quiet(log)};
    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
};

using Terrain = Bare;

// The expected height is worked out again from the noise function: sampled at a fifth of the grid
// coordinates, scaled by 5, then lowered by the row number. At row 3 the noise term is therefore
// lowered by 3.
TEST_F(Terrain, WithWavesOffEachRowLiesOneUnitBelowTheLast) {
    SceneObject* o = engine.create("Hills");
    o->addComponent<MeshRenderer>(GenerateTerrain::makeGrid(), nullptr);
    auto* terrain = o->addComponent<GenerateTerrain>();
    terrain->waves = false;
    terrain->useCollider = false;
    frames(3);
    ASSERT_TRUE(terrain->mesh);
    const auto& v = terrain->mesh->vertices();
    ASSERT_EQ(v.size(), 121u);
    for (int r = 0; r < 11; ++r)
        for (int x = 0; x < 11; ++x) {
            // Vertices lie row after row, 11 to a row, so row 1, x 1 is index 12 and the middle
            // vertex (row 5, x 5) is index 60. Both are used again below.
            const Vec3 p = v[static_cast<std::size_t>(r * 11 + x)];
            ASSERT_EQ(p.x, static_cast<float>(x));
            ASSERT_EQ(p.y, static_cast<float>(r));
            ASSERT_NEAR(p.z, perlinNoise(p.x / 5, p.y / 5) * 5 - static_cast<float>(r), 1e-5f) << "row " << r << ", x " << x;
        }
    EXPECT_EQ(terrain->counter, 121);
    EXPECT_EQ(terrain->zLevel, 11);
    // A copy, not a reference: it has to keep the old height while later frames rebuild the mesh.
    const Vec3 before = v[60];
    frames(5);
    EXPECT_EQ(terrain->mesh->vertices()[60], before) << "without waves every frame gives the same heights";

    // Moved away from the origin, the noise is read at the object's place.
    o->transform().setPosition({2.5f, 1.5f, 0});
    terrain->recompute();
    // The object's x and y are added to the grid coordinates before the division by 5. Vertex 12
    // is (1, 1), so the noise is read at (3.5 / 5, 2.5 / 5), and its row still lowers it by 1.
    EXPECT_NEAR(terrain->mesh->vertices()[12].z, perlinNoise((1 + 2.5f) / 5, (1 + 1.5f) / 5) * 5 - 1, 1e-5f);

    // With waves on the noise rolls with time.
    terrain->waves = true;
    terrain->recompute();
    // Taken right after a recompute with waves on, so the difference found 30 frames later comes
    // from time passing and not from switching the waves on.
    const float rolling = terrain->mesh->vertices()[60].z;
    frames(30);
    EXPECT_NE(terrain->mesh->vertices()[60].z, rolling);
}

using TerrainCollider = GameFixture;

// The test adds no MeshCollider itself and leaves useCollider at its default, so finding one shows
// that adding the terrain brings it along.
TEST_F(TerrainCollider, TheColliderFollowsTheHeights) {
    ASSERT_TRUE(startGame());
    SceneObject* o = engine.create("Ground");
    o->addComponent<MeshRenderer>(GenerateTerrain::makeGrid(), nullptr);
    auto* terrain = o->addComponent<GenerateTerrain>();
    frames(2);
    auto* collider = o->getComponent<MeshCollider>();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->vertices(), terrain->mesh->vertices());
    // 10 x 10 cells between the 11 x 11 vertices, two triangles each, three indices per triangle:
    // 600.
    EXPECT_EQ(collider->triangles().size(), 600u);
}

using Props = Bare;

// Calls step() directly, without engine frames, so the time is exact: quarters of a second add up
// to floatRate with no rounding. Each step moves the prop by floatSpeed itself, 0.1, not by
// floatSpeed times the quarter second.
TEST_F(Props, AFloatingPropTurnsBackEveryFloatRate) {
    SceneObject* o = engine.create("Buoy");
    auto* anim = o->addComponent<AnimationScript>();
    anim->isFloating = true;
    anim->floatSpeed = 0.1f;
    anim->floatRate = 1;
    std::vector<float> zs;
    for (int i = 0; i < 16; ++i) {
        anim->step(0.25f);
        zs.push_back(o->transform().position().z);
    }
    // Four steps of a quarter second up, four down, four up, four down.
    const float want[16] = {0.1f, 0.2f, 0.3f, 0.4f, 0.3f, 0.2f, 0.1f, 0, 0.1f, 0.2f, 0.3f, 0.4f, 0.3f, 0.2f, 0.1f, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(zs[static_cast<std::size_t>(i)], want[i], 1e-5f) << "step " << i;
    // The sixteenth step ends the fourth second, so the fourth turn has already happened: the
    // direction and the sign of the speed are back where they began.
    EXPECT_TRUE(anim->goingUp);
    EXPECT_FLOAT_EQ(anim->floatSpeed, 0.1f);
}

// Both props are set up alike except for startOnEnable, so that flag alone decides which one
// moves. It is assigned after addComponent has returned, which means it must be read later than
// that.
TEST_F(Props, OnlyPropsThatAskForItAnimateEveryFewFrames) {
    const auto prop = [&](bool asks) {
        SceneObject* o = engine.create(asks ? "Asks" : "Still");
        auto* anim = o->addComponent<AnimationScript>();
        anim->isAnimated = true;
        anim->isRotating = true;
        anim->rotationAngle = {0, 1, 0};
        anim->rotationSpeed = 60;
        anim->startOnEnable = asks;
        return o;
    };
    SceneObject* asks = prop(true);
    SceneObject* still = prop(false);
    // At 60 frames a second 0.08 s is 4.8 frames, so a wait ends on the fifth frame: 60 / 5 gives
    // 12 steps. The tolerance allows one step more or less.
    frames(60);
    // One step of 1/60 s every 0.08 s: about 12 steps of one degree in a second.
    EXPECT_NEAR(asks->transform().eulerAngles().y, 12, 1.01f);
    EXPECT_EQ(still->transform().rotation(), Quat{});
}

// Camera and cloud both stay at the origin, so there is no direction from one to the other. The
// cloud has to take over the camera's own forward direction, tilt included.
TEST_F(Props, BillboardsFaceTheCameraAndTurnersTurn) {
    SceneObject* cam = engine.create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform().setEulerAngles({20, 135, 0});
    SceneObject* cloud = engine.create("Cloud");
    cloud->addComponent<BillBoard>();
    SceneObject* blades = engine.create("Blades");
    blades->addComponent<SpinningProp>()->rotateZ = 45;
    frames(60);
    EXPECT_LT(length(cloud->transform().forward() - cam->transform().forward()), 1e-4f);
    EXPECT_NEAR(blades->transform().eulerAngles().z, 45, 0.05f) << "45 degrees a second";
}

// Half a second at 90 degrees a second gives 45, first in 30 short frames and then in 15 long
// ones. A fixed turn per frame would reach only 67.5 after the second half.
TEST_F(Props, ASpinTurnsAtItsRateWhateverTheFrameLength) {
    SceneObject* o = engine.create("Gem");
    auto* spin = o->addComponent<Spin>();
    spin->degreesPerSecond = {0, 90, 0};
    const auto yaw = [&] { return o->transform().localEulerAngles().y; };
    frames(30);
    EXPECT_NEAR(yaw(), 45.0f, 1e-2f);
    for (int i = 0; i < 15; ++i) engine.frame(1.0 / 30.0);
    EXPECT_NEAR(yaw(), 90.0f, 1e-2f) << "longer frames, larger turns";
    spin->degreesPerSecond = {0, -45, 0};
    frames(60);
    EXPECT_NEAR(yaw(), 45.0f, 1e-2f) << "a new rate takes at once";
}

using PushedProp = GameFixture;

TEST_F(PushedProp, TakesOnePushWhenTheSceneStarts) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    SceneObject* o = engine.create("Fairy");
    auto* body = o->addComponent<RigidBody>();
    body->setMass(2);
    // Without gravity the push is what sets the upward speed, so two readings half a second apart
    // can be compared for equality.
    body->setUseGravity(false);
    o->addComponent<SphereCollider>()->setRadius(0.2f);
    auto* push = o->addComponent<FairyMeteorAddForceDemo>();
    push->direction = {0, 1, 0};
    push->strength = 10;
    frames(1);
    // The test never assigns rgbd; the component has found the body on its own object during the
    // first frame.
    EXPECT_EQ(push->rgbd, body);
    // The world moves while a run plays; the push waits for its first step.
    game->TapToPlayClick();
    frames(30);
    const Vec3 v = body->velocity();
    EXPECT_GT(v.y, 0.01f) << "pushed up";
    frames(30);
    EXPECT_NEAR(body->velocity().y, v.y, 1e-3f) << "once only";
}

using PromoPanel = GameFixture;

TEST_F(PromoPanel, ItsButtonsPlayTheClipOnceReadyAndStopIt) {
    ASSERT_TRUE(startGame());
    SceneObject* panel = at("Canvas/Cross");
    auto* promo = panel->getComponent<CrossCode>();
    ASSERT_TRUE(promo && promo->video && promo->raw);
    panel->setActive(true);
    // Hides the fixture's own press helper within this test: it takes a child's name on the panel
    // and goes straight to its Button component.
    const auto press = [&](const char* button) { return panel->childNamed(button)->getComponent<ui::Button>()->press(); };
    ASSERT_TRUE(press("Play"));
    EXPECT_FALSE(promo->video->isPlaying()) << "not ready yet: it waits a second";
    frames(30);
    EXPECT_FALSE(promo->video->isPlaying());
    // 30 + 35 frames make about 1.08 s, just past the one second wait; the check before this one
    // came at half a second.
    frames(35);
    EXPECT_TRUE(promo->video->isPlaying());
    // Compared by address: the panel shows the clip's own texture, so new pictures appear without
    // being assigned again.
    EXPECT_EQ(promo->raw->texture, &promo->video->texture());
    const int shown = promo->video->frameIndex();
    const auto version = promo->video->texture().version;
    frames(20);
    EXPECT_NE(promo->video->frameIndex(), shown);
    // The frame index shows that the clip moved on; the version shows that the texture was written
    // again as well.
    EXPECT_GT(promo->video->texture().version, version);
    ASSERT_TRUE(press("Stop"));
    frames(5);
    EXPECT_FALSE(promo->video->isPlaying());
    // Stopping also rewinds, so the index is back at the first picture and not at the one last
    // shown.
    EXPECT_EQ(promo->video->frameIndex(), 0);
}

} // namespace
} // namespace rr::test
