// Materials, renderers, cameras and lights as the game uses them, without GL.
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {
namespace {

// Checks the render components through their public calls, with no drawing. A material keeps its
// keywords as a set and answers emission() and unlit() from it; a renderer shares its material
// until material() is first called, which gives it a copy of its own. The camera and light tests
// place scene objects and compare projected points and directions with values worked out by hand.
TEST(Material, KeywordsSwitchOnAndOffByName) {
    Material m;
    EXPECT_FALSE(m.isKeywordEnabled("EMISSION"));
    m.enableKeyword("EMISSION");
    m.enableKeyword("EMISSION");
    m.enableKeyword("UNDERLAY");  // unknown to the shaders, still remembered
    EXPECT_TRUE(m.isKeywordEnabled("EMISSION"));
    EXPECT_TRUE(m.isKeywordEnabled("UNDERLAY"));
    // Three calls, two keywords: enabling EMISSION twice counts once, so a single disable below is
    // enough to switch it off.
    EXPECT_EQ(m.enabledKeywords().size(), 2u);
    EXPECT_TRUE(m.emission());
    EXPECT_FALSE(m.unlit());
    m.disableKeyword("EMISSION");
    m.disableKeyword("UNLIT");  // not on: nothing happens
    EXPECT_FALSE(m.emission());
    EXPECT_FALSE(m.isKeywordEnabled("EMISSION"));
    EXPECT_TRUE(m.isKeywordEnabled("UNDERLAY"));
    m.enableKeyword("UNLIT");
    EXPECT_TRUE(m.unlit());
}

using RenderComponents = EngineFixture;

TEST_F(RenderComponents, MaterialMakesOneOwnCopyAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->color = {0.5f, 0.5f, 0.5f, 1};
    auto mesh = std::make_shared<Mesh>(makeBox());
    auto* a = engine.create("a")->addComponent<MeshRenderer>(mesh, shared);
    auto* b = engine.create("b")->addComponent<MeshRenderer>(mesh, shared);

    // The first call to material() copies the shared one and puts the copy in its place, which is
    // why sharedMaterial() now returns the copy as well.
    Material& own = a->material();
    own.color = {1, 0, 0, 1};
    EXPECT_EQ(&a->material(), &own);  // copied once only
    EXPECT_EQ(a->sharedMaterial().get(), &own);
    EXPECT_EQ(shared->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Changing the shared material reaches every renderer still using it.
    shared->enableKeyword("EMISSION");
    EXPECT_TRUE(b->sharedMaterial()->emission());
    EXPECT_FALSE(a->sharedMaterial()->emission());

    // Setting a shared material again: the next material() copies that one.
    a->setSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    // The copy is made from the shared material as it is now, with EMISSION on, and not from the
    // earlier red copy.
    EXPECT_NE(&a->material(), shared.get());
    EXPECT_TRUE(a->material().emission());

    auto* bare = engine.create("bare")->addComponent<MeshRenderer>();
    // Without a material, sharedMaterial() stays null until material() is called, which then makes
    // a white one.
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    EXPECT_EQ(bare->material().color, (Color{1, 1, 1, 1}));
}

TEST_F(RenderComponents, MainCameraIsTheFirstActiveTaggedOneElseTheFirstActive) {
    EXPECT_EQ(findMainCamera(engine), nullptr);
    Camera* first = engine.create("first")->addComponent<Camera>();
    SceneObject* second = engine.create("second");
    Camera* tagged = second->addComponent<Camera>();
    EXPECT_EQ(findMainCamera(engine), first);
    // The tag outranks creation order: the second camera wins although the first is still active.
    second->setTag("MainCamera");
    EXPECT_EQ(findMainCamera(engine), tagged);
    second->setActive(false);
    EXPECT_EQ(findMainCamera(engine), first);
    second->setActive(true);
    // An inactive object and a disabled component each take a camera out of the search; with both
    // cameras disabled the result is null.
    tagged->setEnabled(false);
    EXPECT_EQ(findMainCamera(engine), first);
    first->setEnabled(false);
    EXPECT_EQ(findMainCamera(engine), nullptr);
}

TEST_F(RenderComponents, CameraProjectsTheWorldOntoTheScreen) {
    SceneObject* o = engine.create("cam");
    o->transform().setPosition({0, 0, -10});
    o->transform().lookAt({0, 0, 0});
    Camera* cam = o->addComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_EQ(cam->nearClip, 0.3f);
    EXPECT_EQ(cam->farClip, 1000.0f);

    // The camera looks along +z at the origin, so the point falls in the middle of a 200 by 100
    // screen, and z holds its distance of 10.
    Vec3 centre = cam->worldToScreenPoint({0, 0, 0}, 200, 100);
    EXPECT_NEAR(centre.x, 100, 1e-3f);
    EXPECT_NEAR(centre.y, 50, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Top edge of the view at distance 10 is 10 tan 30 up; +x goes right, +y up (screen y down).
    Vec3 top = cam->worldToScreenPoint({0, 10 * std::tan(deg2rad(30)), 0}, 200, 100);
    EXPECT_NEAR(top.y, 0, 1e-3f);
    EXPECT_GT(cam->worldToScreenPoint({1, 0, 0}, 200, 100).x, 100);
    // A point 10 units behind the camera gets a negative z, which lets a caller tell it from one
    // in view.
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -20}, 200, 100).z, 0);

    // Unusable settings fall back to the defaults instead of a broken matrix.
    cam->fieldOfView = 0;
    cam->farClip = -5;
    // An aspect of 0 is unusable too. The field of view falls back to 60 degrees, so the vertical
    // scale is 1 / tan 30, about 1.732.
    Mat4 p = cam->projectionMatrix(0);
    for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(p.at(1, 1), 1.0f / std::tan(deg2rad(30)), 1e-4f);
}

TEST_F(RenderComponents, LightsShineAlongTheirObjectsForward) {
    SceneObject* o = engine.create("sun");
    auto* light = o->addComponent<DirectionalLight>();
    EXPECT_EQ(light->direction(), (Vec3{0, 0, 1}));
    // A quarter turn about x tips forward from +z to straight down.
    o->transform().setLocalEulerAngles({90, 0, 0});
    Vec3 d = light->direction();
    EXPECT_NEAR(d.y, -1, 1e-5f);
    EXPECT_NEAR(d.z, 0, 1e-5f);
}

} // namespace
} // namespace rr::test
