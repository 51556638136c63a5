// A steady frame of a busy scene, drawn through the engine's render hook, allocates nothing:
// a water mesh rewritten every frame, particles, a trail, 3D text, a sprite and UI quads.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/AllocCounter.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "tests/render/RenderFixture.h"


namespace rr::test {
namespace {

// Waves over a grid, the way the sea around the tower moves.
struct Waves : Behaviour {
    std::shared_ptr<Mesh> mesh;
    std::vector<Vec3> vertices;
    void onStart() override { vertices = mesh->vertices(); }
    void onUpdate() override {
        float t = static_cast<float>(engine().time());
        for (Vec3& v : vertices) v.y = 0.3f * std::sin(v.x * 0.7f + v.z * 0.4f + t * 3.0f);
        mesh->setVertices(vertices);
        mesh->recalculateNormals();
    }
};

struct Circle : Behaviour {
    void onUpdate() override {
        float t = static_cast<float>(engine().time());
        transform().setPosition({3 * std::cos(t), 2, 3 * std::sin(t)});
    }
};

using SteadyFrameRender = RenderFixture;

TEST_F(SteadyFrameRender, AllocatesNothing) {
    engine.reserve(256, 16);
    addCamera({0, 6, -14}, {0, 1, 0});
    addLight({50, 30, 0});
    addSettings();
    addMesh("Ramp", makeRamp(8, 6, 2), {0.9f, 0.6f, 0.2f, 1}, {0, 0, 0});
    for (int i = 0; i < 40; ++i)
        addMesh("Box", makeBox(), {0.2f, 0.4f, 0.9f, 1}, {static_cast<float>(i % 8) - 4, 3, static_cast<float>(i / 8)});
    MeshRenderer* water = addMesh("Water", makePlaneGrid(24, 24, 40, 40), {0.1f, 0.4f, 0.8f, 1}, {0, -1, 0});
    water->object().addComponent<Waves>()->mesh = water->mesh();

    auto* sparks = engine.create("Sparks")->addComponent<ParticleSystem>(128);
    sparks->emissionRate = 60;
    sparks->startLifetime = 1;
    SceneObject* car = engine.create("Car");
    car->addComponent<Circle>();
    car->addComponent<TrailRenderer>()->time = 0.5f;

    std::unique_ptr<Font> font = Font::load(Font::defaultPath(), 48, log);
    ASSERT_NE(font, nullptr);
    engine.provide<Font>(font.get());
    engine.create("Label")->addComponent<TextMesh>()->setText("Stage 12");
    auto* sprite = engine.create("Icon")->addComponent<SpriteRenderer>();
    sprite->sprite = std::make_shared<Image>(8, 8);
    UiDrawList ui;
    ui.quads.reserve(8);
    for (int i = 0; i < 4; ++i) {
        UiQuad q{10.0f + 30 * i, 10, 30.0f + 30 * i, 40};
        q.texture = &font->atlas();
        ui.quads.push_back(q);
    }

    int rendered = 0;
    engine.setRenderHook([&] {
        gl.bind();
        renderer.render(engine, kWidth, kHeight, &ui);
        ++rendered;
    });
    frames(120);
    Renderer::Stats warm = renderer.lastFrame();
    startCountingAllocations();
    frames(120);
    EXPECT_EQ(stopCountingAllocations(), 0);
    EXPECT_EQ(rendered, 240);
    // The frame really drew everything: 42 meshes, sky, particles, trail, text, sprite, one ui batch.
    EXPECT_EQ(warm.drawCalls, 42 + 1 + 4 + 1);
    EXPECT_GT(sparks->aliveCount(), 40);
    EXPECT_FALSE(log.contains("GL error"));
}

} // namespace
} // namespace rr::test
