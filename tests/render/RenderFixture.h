/*
 * Supplies the shared ground for the picture tests: a fixed-size offscreen target, a scene built
 * by small helpers, and colour comparison with a tolerance. SetUp creates the GL context before
 * the renderer that depends on it. A test then adds a camera, settings, lights and meshes to the
 * engine, advances it with frames() if time matters, and calls draw() for a copy of the pixels.
 * Expected colours come from skyAt and toRgb, which round the same way, and near() compares them
 * with what was read.
 */
#pragma once
// A quiet engine with an offscreen GLES 3 context and a renderer, plus helpers to build a small
// scene and read pixels back. Creating the context must work: when it does not, the test fails
// with EGL's reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace rr::test {

// Channels are plain ints so that differences can go negative without wrapping.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb rgbOf(const Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

inline Rgb toRgb(Color c) {
    // Clamps before scaling, then rounds to the nearest step: 0.5 gives 127.5 and so 128, and
    // anything above 1 gives 255.
    auto q = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b)};
}

/// Within tolerance (0..255 steps) on every channel.
inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct RenderFixture : ::testing::Test {
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    Log log;
    // Echo is switched off inside the initializer, so the log is already quiet when the Engine is
    // constructed. The log is declared first because the engine and renderer use it and must be
    // destroyed before it.
    Engine engine{quiet(log)};
    OffscreenContext gl;
    Renderer renderer{log};

    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }

    void SetUp() override {
        std::string error;
        // A failed ASSERT leaves only this function. A derived SetUp carries on after the call,
        // but GoogleTest then skips the test body.
        ASSERT_TRUE(gl.create(kWidth, kHeight, error)) << "offscreen GL unavailable: " << error;
        ASSERT_TRUE(renderer.init(error)) << error;
    }
    // Runs before the members are destroyed, so the renderer lets go while its context still
    // exists.
    void TearDown() override { renderer.shutdown(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }

    // Rendering does not advance the engine, so repeated calls without frames() show the same
    // moment plus whatever the test changed.
    Image draw(const UiDrawList* ui = nullptr) {
        gl.bind();
        renderer.render(engine, kWidth, kHeight, ui);
        return gl.readPixels();
    }

    Camera* addCamera(Vec3 position, Vec3 target) {
        SceneObject* o = engine.create("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(position);
        // The position has to be set first, as the viewing direction is worked out from it.
        o->transform().lookAt(target);
        return o->addComponent<Camera>();
    }

    /// No fog near the camera, so tests can predict colours exactly.
    RenderSettings* addSettings(Color ambient = {0.3f, 0.3f, 0.3f, 1}) {
        auto* s = engine.create("Render Settings")->addComponent<RenderSettings>();
        s->ambient = ambient;
        s->fogStart = 500;
        s->fogEnd = 900;
        return s;
    }

    DirectionalLight* addLight(Vec3 euler, Color color = {1, 1, 1, 1}, float intensity = 0.8f) {
        SceneObject* o = engine.create("Sun");
        o->transform().setLocalEulerAngles(euler);
        auto* l = o->addComponent<DirectionalLight>();
        l->color = color;
        l->intensity = intensity;
        return l;
    }

    MeshRenderer* addMesh(const char* name, Mesh mesh, Color color, Vec3 position) {
        SceneObject* o = engine.create(name);
        o->transform().setPosition(position);
        // Each call makes its own material, so a keyword or flag set on one mesh leaves the others
        // alone.
        auto material = std::make_shared<Material>();
        material->color = color;
        return o->addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), material);
    }

    /// The sky colour the gradient gives at a pixel row (0 = top).
    static Rgb skyAt(const Camera& c, int row) {
        // Samples at the pixel's centre, with t running from bottom to top: row 0 gives 1 - 0.5 /
        // 480 = 0.999, almost the top colour.
        float t = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(kHeight);
        return toRgb(lerp(c.skyBottom, c.skyTop, t));
    }
};

} // namespace rr::test
