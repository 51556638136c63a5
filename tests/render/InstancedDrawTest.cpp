// Copies of one mesh with one look are drawn together in one instanced call, each at its own
// place, turn and scale, and look exactly as the same objects drawn one call each.

#include <gtest/gtest.h>

#include "tests/render/RenderFixture.h"

namespace rr::test {
namespace {

// Compares a picture of six gems drawn in one instanced call with the same gems drawn one by one.
// SetUp gives all copies the same mesh and material pointers, which lets them share a call; each
// test then breaks the sharing, through the mesh or through the material, and reads the renderer's
// counts for the frame just drawn.
struct InstancedDraw : RenderFixture {
    static constexpr int kCopies = 6;
    std::vector<MeshRenderer*> copies;

    void SetUp() override {
        RenderFixture::SetUp();
        addCamera({0, 5, -12}, {0, 1, 0});
        addSettings();
        addLight({50, 30, 0});
        addLight({20, -120, 0}, {0.5f, 0.6f, 1, 1}, 0.4f);
        auto gem = std::make_shared<Mesh>(makeGem(0.7f, 1.4f));
        auto look = std::make_shared<Material>();
        look->color = {0.2f, 0.8f, 0.95f, 1};
        for (int i = 0; i < kCopies; ++i) {
            SceneObject* o = engine.create("Gem" + std::to_string(i));
            o->transform().setPosition({-3.75f + 1.5f * static_cast<float>(i), 1 + 0.3f * static_cast<float>(i % 3), 0});
            o->transform().setLocalEulerAngles({15.0f * static_cast<float>(i), 40.0f * static_cast<float>(i), 0});
            // Height grows from 1 to 2.25 times. Under such a scale normals do not turn the way
            // positions do, so wrongly transformed normals would show up in the lighting.
            o->transform().setLocalScale({1, 1 + 0.25f * static_cast<float>(i), 1});  // not uniform
            copies.push_back(o->addComponent<MeshRenderer>(gem, look));
        }
    }
};

TEST_F(InstancedDraw, CopiesOfOneLookShareADrawAndLookAsDrawnOneByOne) {
    const Image together = draw();
    EXPECT_EQ(renderer.lastFrame().drawCalls, 2) << "the sky and one call for every copy";
    // Kept by value, as the next draw() replaces the frame's counts.
    const int triangles = renderer.lastFrame().triangles;

    // Each copy its own mesh: nothing to share, one call each.
    for (MeshRenderer* r : copies) r->setMesh(std::make_shared<Mesh>(*r->mesh()));
    const Image apart = draw();
    EXPECT_EQ(renderer.lastFrame().drawCalls, 1 + kCopies);
    EXPECT_EQ(renderer.lastFrame().triangles, triangles);

    int differing = 0, gemPixels = 0;
    for (std::size_t p = 0; p < together.rgba.size(); p += 4) {
        bool same = true;
        // Each channel may differ by up to 2 of 255, which leaves room for rounding between the
        // two ways of drawing.
        for (int c = 0; c < 3; ++c) same = same && std::abs(int(together.rgba[p + c]) - int(apart.rgba[p + c])) <= 2;
        differing += !same;
        // Counts strongly blue pixels with little red, so two pictures without gems cannot pass as
        // equal.
        gemPixels += together.rgba[p + 2] > 150 && together.rgba[p] < 120;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(gemPixels, 500) << "the gems are in the picture";
    EXPECT_FALSE(log.contains("GL error"));
}

TEST_F(InstancedDraw, ACopyWithADifferentColourDrawsOnItsOwn) {
    // material() gives this renderer its own copy of the look, so the other five keep their colour
    // and their shared call.
    copies[2]->material().color = {1, 0.2f, 0.2f, 1};
    const Image image = draw();
    EXPECT_EQ(renderer.lastFrame().drawCalls, 3) << "the sky, the five alike, the red one";
    const Vec3 at = copies[2]->transform().position();
    Camera* camera = engine.find("Main Camera")->getComponent<Camera>();
    const Vec3 screen = camera->worldToScreenPoint(at, kWidth, kHeight);
    const Rgb c = rgbOf(image, static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_GT(c.r, c.b) << "the odd one keeps its own colour";
}

} // namespace
} // namespace rr::test
