// The object templates of the game scene, made in a bare engine: the child indices, tags and
// components the game code relies on, the roads under the car's driving line, the obstacle's
// collider following its model and the ten marker pictures.

#include <functional>
#include <set>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/level/ObstacleController.h"
#include "game/level/TowerGeometry.h"
#include "game/scenery/SpriteLibrary.h"
#include "game/scenes/GameTemplates.h"
#include "game/scenes/Icons.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

using SceneTemplates = SceneTestKit;

// A null object gives null, so an EXPECT_TRUE on the result fails the same way for a missing
// object and a missing component. Calls made directly on a child, such as compareTag, have no such
// guard.
template <class T>
T* part(const SceneObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// Either kind of collider will do, so a flat part may use a box or a mesh.
bool hasCollider(const SceneObject* o) { return part<MeshCollider>(o) || part<BoxCollider>(o); }

// The colour of a box model's body (its first part): tells the two boxes apart.
Color bodyColor(const SceneObject* o) {
    // The first entry of the mesh's colours stands for the whole body. Without a renderer, mesh or
    // colours the result is the default Color; if both boxes fell back to it, their difference
    // would be 0 and the comparison would fail.
    const auto* r = part<MeshRenderer>(o->child(0));
    if (!r || !r->mesh() || r->mesh()->colors().empty()) return {};
    return r->mesh()->colors().front();
}

// Each check runs on a freshly made object under a trace with the template's name. A failed ASSERT
// inside a check returns from that lambda only, so the remaining templates are still tested.
TEST_F(SceneTemplates, EveryTemplateBuildsTheStructureTheGameUses) {
    struct Need {
        const char* name;
        std::function<void(SceneObject*)> check;
    };
    const Need needs[] = {
        {"TowerPiece",
         [](SceneObject* o) {
             // Children 0 to 3 are ramps that hold their mesh and collider one level down, on
             // their own child 0; children 4 to 7 hold them directly. The count is asserted first
             // because both loops index into it.
             ASSERT_EQ(o->childCount(), 8);
             for (int i = 0; i < 4; ++i) {
                 SceneObject* ramp = o->child(i);
                 EXPECT_TRUE(ramp->compareTag("Stairs")) << i;
                 EXPECT_TRUE(part<MeshRenderer>(ramp->child(0))) << i;
                 EXPECT_TRUE(part<MeshCollider>(ramp->child(0))) << i;
                 // The tag is needed on the child as well as on the ramp: the collider sits on the
                 // child, and the driving line test checks the tag of the object its ray hits.
                 EXPECT_TRUE(ramp->child(0)->compareTag("Stairs")) << i;
             }
             for (int i = 4; i < 8; ++i) {
                 EXPECT_TRUE(part<MeshRenderer>(o->child(i))) << i;
                 EXPECT_TRUE(hasCollider(o->child(i))) << i;
                 EXPECT_TRUE(o->child(i)->compareTag("Stairs")) << i;
             }
         }},
        {"Finish",
         [](SceneObject* o) {
             SceneObject* portal = at(o, "Gate/Portal");
             ASSERT_TRUE(portal);
             ASSERT_TRUE(o->child(0));
             EXPECT_EQ(o->child(0)->child(0), portal) << "the stage clear takes the portal as child 0 of child 0";
             ASSERT_EQ(portal->childCount(), 4);
             // These are the sizes at rest, by layer; the stage clear tests expect the swirls to
             // be back at the same four values once the next stage waits.
             const float sizes[4] = {6, 5, 2, 1};
             for (int i = 0; i < 4; ++i) {
                 SceneObject* swirl = at(portal, "Swirl" + std::to_string(i));
                 EXPECT_EQ(portal->child(i), swirl) << "the collapse sizes the effects by child index";
                 auto* fx = part<ParticleSystem>(swirl);
                 ASSERT_TRUE(fx) << i;
                 EXPECT_FLOAT_EQ(fx->startSize, sizes[i]);
             }
         }},
        {"Obstacle",
         [](SceneObject* o) {
             EXPECT_TRUE(o->compareTag("Obstacles"));
             auto* main = part<MeshRenderer>(o);
             ASSERT_TRUE(main);
             // A new obstacle shows its own renderer and hides the three variants in children 0 to
             // 2. The collider test below starts from this state.
             EXPECT_TRUE(main->enabled());
             for (int v = 0; v < 3; ++v) {
                 auto* r = part<MeshRenderer>(o->child(v));
                 ASSERT_TRUE(r) << v;
                 EXPECT_FALSE(r->enabled()) << v;
             }
             EXPECT_TRUE(part<BoxCollider>(o));
             auto* body = part<RigidBody>(o);
             ASSERT_TRUE(body);
             EXPECT_TRUE(body->isKinematic());
             EXPECT_TRUE(part<ObstacleController>(o));
         }},
        {"TowerText",
         [](SceneObject* o) {
             EXPECT_TRUE(part<TextMesh>(o));
             auto* icon = part<SpriteRenderer>(o->child(0));
             ASSERT_TRUE(icon);
             EXPECT_TRUE(icon->sprite);
         }},
        {"Gem",
         [](SceneObject* o) {
             EXPECT_TRUE(part<MeshRenderer>(o));
             auto* trigger = part<SphereCollider>(o);
             ASSERT_TRUE(trigger);
             EXPECT_TRUE(trigger->isTrigger());
             EXPECT_TRUE(part<ParticleSystem>(o));
         }},
        {"slowbox", [](SceneObject* o) { EXPECT_TRUE(o->compareTag("slowbox")); EXPECT_TRUE(part<BoxCollider>(o)); }},
        {"boostbox", [](SceneObject* o) { EXPECT_TRUE(o->compareTag("boostbox")); EXPECT_TRUE(part<BoxCollider>(o)); }},
    };
    for (const Need& n : needs) {
        SCOPED_TRACE(n.name);
        SceneObject* o = engine.instantiate(n.name);
        ASSERT_TRUE(o);
        n.check(o);
    }
    // The two boxes look different.
    const Color slow = bodyColor(engine.instantiate("slowbox")), boost = bodyColor(engine.instantiate("boostbox"));
    // The difference is summed over the three channels: 0.2 in red and 0.2 in green pass with 0.4,
    // while 0.2 in red alone does not.
    EXPECT_GT(std::abs(slow.r - boost.r) + std::abs(slow.g - boost.g) + std::abs(slow.b - boost.b), 0.3f);
}

TEST_F(SceneTemplates, RoadsCarryTheDrivingLineAtEveryFloorsHeight) {
    // The stage's two pieces as the game places them, and the finish, whose pad is the last corner.
    for (int piece = 0; piece < 2; ++piece)
        engine.instantiate("TowerPiece")->transform().setPosition({0, tower::kPieceHeight * static_cast<float>(piece), 0});
    engine.instantiate("Finish");
    frames(1);
    physics.step(0.02);
    for (int piece = 0; piece < 2; ++piece)
        for (int side = 0; side < 4; ++side)
            for (float d : {0.1f, 0.5f, 3.0f, 10.5f, 17.25f, 20.5f, 20.9f}) {
                // The point already includes the height within the lowest piece, so only the
                // piece's own offset is added. As the expected height counts 20 per piece, the
                // comparison also fails if kPieceHeight is anything else.
                Vec3 p = tower::drivingLinePoint(side, d);
                p.y += tower::kPieceHeight * static_cast<float>(piece);
                // Floor f of the stage starts at 5 (f - 1): a ramp rises 5 over its 20 units.
                const float along = std::clamp(d - 0.5f, 0.0f, 20.0f);
                const float want = 20.0f * static_cast<float>(piece) + 5.0f * static_cast<float>(side) + along * 0.25f;
                ASSERT_FLOAT_EQ(p.y, want);
                // The ray covers 2 above to 2 below the expected height, so it cannot reach the
                // same side's road in the other piece, 20 away.
                auto hit = physics.raycast(p + Vec3{0, 2, 0}, {0, -1, 0}, 4);
                ASSERT_TRUE(hit) << "piece " << piece << " side " << side << " at " << d;
                EXPECT_NEAR(hit->point.y, want, 1e-3f) << "piece " << piece << " side " << side << " at " << d;
                EXPECT_TRUE(hit->object->compareTag("Stairs")) << hit->object->name();
            }
}

// The test only switches renderers; the collider and the block are read after a frame has run,
// which gives the obstacle its chance to follow.
TEST_F(SceneTemplates, ObstacleColliderFollowsTheModelThatShows) {
    SceneObject* o = engine.instantiate("Obstacle");
    frames(1);
    auto* box = o->getComponent<BoxCollider>();
    auto* block = o->child(kObstacleBlockChild)->getComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(box->size().z, kObstacleHeights[0]);
    EXPECT_TRUE(block->enabled());
    for (int variant = 0; variant < 3; ++variant) {
        o->getComponent<MeshRenderer>()->setEnabled(false);
        for (int v = 0; v < 3; ++v) o->child(v)->getComponent<MeshRenderer>()->setEnabled(v == variant);
        frames(1);
        // Entry 0 is the height of the obstacle's own model, so variant 0 uses entry 1. The bottom
        // stays at half of entry 0: a model twice that base height H needs its centre at -H/2.
        const float h = kObstacleHeights[variant + 1];
        EXPECT_FLOAT_EQ(box->size().z, h) << variant;
        // Taller models stand on the same bottom: up is the object's -z.
        EXPECT_FLOAT_EQ(box->center().z + h * 0.5f, kObstacleHeights[0] * 0.5f) << variant;
        EXPECT_FALSE(block->enabled()) << variant;
    }
    // Variant 2 is showing and the main renderer is off at this point, so this checks that
    // Initialize brings a used obstacle back to its first model.
    o->getComponent<ObstacleController>()->Initialize();
    frames(1);
    EXPECT_FLOAT_EQ(box->size().z, kObstacleHeights[0]);
    EXPECT_TRUE(block->enabled());
}

TEST_F(SceneTemplates, TheTenMarkersAreDistinctPictures) {
    engine.loadSceneNow(kGameScene);
    const SpriteLibrary* library = engine.service<SpriteLibrary>();
    ASSERT_TRUE(library);
    // Identical pixel data collapses into one entry, so ten entries at the end prove that no two
    // pictures are equal.
    std::set<std::vector<std::uint8_t>> pictures;
    for (int i = 0; i < 10; ++i) {
        const Image* image = library->find("dead" + std::to_string(i));
        ASSERT_TRUE(image) << i;
        EXPECT_EQ(image->width, kDeadSpriteSize);
        EXPECT_EQ(image->height, kDeadSpriteSize);
        int opaque = 0;
        // Pixels are four bytes with alpha last, at 3, 7, 11 and so on; each comparison adds 1 or
        // 0. More than an eighth of the pixels must be nearly opaque, which for a 64 x 64 picture
        // would be over 512.
        for (std::size_t p = 3; p < image->rgba.size(); p += 4) opaque += image->rgba[p] > 200;
        EXPECT_GT(opaque, kDeadSpriteSize * kDeadSpriteSize / 8) << "dead" << i << " is nearly empty";
        pictures.insert(image->rgba);
    }
    EXPECT_EQ(pictures.size(), 10u);
    // The numbering ends at 9, and an unknown name gives null.
    EXPECT_FALSE(library->find("dead10"));
}

} // namespace
} // namespace rr::test
