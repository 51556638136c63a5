// Cost of drawing: one frame of a scene like the game's (tower ramp, car ball, 40 boxes, sea,
// particles, a trail, HUD text) rendered offscreen, waiting for the GPU by reading one pixel back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UiDrawList.h"

namespace rr {
namespace {

// Sweeps x from -4 to 4 at 3 units a second, then jumps back, while y swings between 0.5 and 1.5.
// At t = 3, 9 mod 8 is 1, so x is -3.
struct Drive : Behaviour {
    void onUpdate() override {
        float t = static_cast<float>(engine().time());
        transform().setPosition({-4 + std::fmod(t * 3, 8.0f), 1 + 0.5f * std::sin(t * 6), -1});
    }
};

// Keeps its own copy of the vertices and rewrites only y, from x, z and the time, so no error
// builds up from frame to frame. The mesh must be set before onStart reads it.
struct Sea : Behaviour {
    std::shared_ptr<Mesh> mesh;
    std::vector<Vec3> vertices;
    void onStart() override { vertices = mesh->vertices(); }
    void onUpdate() override {
        float t = static_cast<float>(engine().time());
        // The phase depends on the distance from the mesh's origin, so the waves are rings. They
        // run inward at 4 units a second (2 / 0.5), about 12.6 units apart.
        for (Vec3& v : vertices) v.y = 0.4f * std::sin(std::sqrt(v.x * v.x + v.z * v.z) * 0.5f + t * 2);
        mesh->setVertices(vertices);
        // The slopes change with the heights, so normals left from the last frame would light the
        // wrong shape.
        mesh->recalculateNormals();
    }
};

// Wraps each mesh and material in a new shared pointer, so the 40 boxes are 40 separate meshes,
// not one mesh drawn 40 times.
MeshRenderer* addMesh(Engine& engine, Mesh mesh, Color color, Vec3 at) {
    SceneObject* o = engine.create("mesh");
    o->transform().setPosition(at);
    auto m = std::make_shared<Material>();
    m->color = color;
    return o->addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), m);
}

void buildDemo(Engine& engine) {
    SceneObject* cam = engine.create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 9, -16});
    cam->transform().lookAt({0, 2, 2});
    cam->addComponent<Camera>();
    engine.create("Sun")->addComponent<DirectionalLight>()->transform().setLocalEulerAngles({50, 30, 0});
    auto* fill = engine.create("Fill")->addComponent<DirectionalLight>();
    fill->transform().setLocalEulerAngles({20, -120, 0});
    fill->intensity = 0.3f;
    engine.create("Settings")->addComponent<RenderSettings>();

    MeshRenderer* ramp = addMesh(engine, makeRamp(20, 4, 5, 0.6f), {0.95f, 0.7f, 0.3f, 1}, {0, 0, 2});
    ramp->transform().setLocalEulerAngles({0, 90, 0});
    addMesh(engine, makeBox({20, 20, 20}), {0.9f, 0.9f, 0.95f, 1}, {0, -8, 14});
    for (int i = 0; i < 40; ++i) {
        float column = static_cast<float>(i % 10), row = static_cast<float>(i / 10);
        // Four rows of ten, each row higher and further back: i = 27 gives column 7 and row 2, so
        // the box stands at (5, 2.5, 6).
        addMesh(engine, makeBox({1, 1, 1}), {0.3f, 0.5f, 0.9f, 1}, {column * 2 - 9, 0.5f + row, row * 3});
    }
    MeshRenderer* sea = addMesh(engine, makePlaneGrid(40, 40, 200, 200), {0.2f, 0.5f, 0.9f, 1}, {0, -2, 0});
    // Sea shares the renderer's mesh, so its rewrites show in the picture. The pointer is set only
    // after addComponent returns, which relies on onStart running later, in a frame.
    sea->object().addComponent<Sea>()->mesh = sea->mesh();

    SceneObject* car = engine.create("Car");
    car->addComponent<Drive>();
    // The ball is a child of the car object, so it follows Drive along with the trail and the
    // sparks.
    addMesh(engine, makeSphere(0.5f, 12, 8), {0.9f, 0.1f, 0.1f, 1}, {})->object().setParent(car, false);
    auto* trail = car->addComponent<TrailRenderer>();
    trail->time = 0.6f;
    const ColorKey keys[] = {{{1, 0, 0, 1}, 0}, {{1, 1, 0, 1}, 1}};
    const AlphaKey alphas[] = {{1, 0}, {0, 1}};
    trail->colorGradient.setKeys(keys, alphas);
    auto* sparks = car->addComponent<ParticleSystem>(256);
    // 120 sparks a second, each living 1 s, level off at about 120 alive, below the 256 given
    // above.
    sparks->emissionRate = 120;
    sparks->startLifetime = 1;
    sparks->startSize = 0.3f;
    sparks->gravity = 4;
}

// HUD: a panel and two lines of text as textured quads from the font atlas.
void buildHud(const Font& font, UiDrawList& ui) {
    ui.quads.push_back({40, 40, 1040, 220, 0, 0, 1, 1, {0, 0, 0, 0.35f}});
    std::vector<Font::LaidGlyph> glyphs;
    float y = 60;
    for (const char* line : {"STAGE 12", "Gems 340"}) {
        glyphs.clear();
        font.layout(line, 72, glyphs);
        for (const Font::LaidGlyph& g : glyphs) {
            // Glyph corners are relative to the line's start, so they are shifted by the left
            // margin of 80 and the line's y.
            UiQuad q{80 + g.x0, y + g.y0, 80 + g.x1, y + g.y1, g.u0, g.v0, g.u1, g.v1};
            // Only a pointer to the atlas is stored, so the font must outlive the draw list.
            q.texture = &font.atlas();
            ui.quads.push_back(q);
        }
        y += 80;
    }
}

void BM_DemoFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Log log;
    log.setEcho(false);
    OffscreenContext gl;
    std::string error;
    if (!gl.create(width, height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Needs the GL context created above, so the order of these two steps matters.
    Renderer renderer(log);
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<Font> font = Font::load(Font::defaultPath(), 64, log);
    UiDrawList ui;
    // Built once, as the text never changes. Without a font the list stays empty and the frame is
    // measured without a HUD.
    if (font) buildHud(*font, ui);
    Engine engine(log);
    engine.reserve(256, 16);
    if (font) engine.provide<Font>(font.get());
    buildDemo(engine);
    std::uint8_t pixel[4] = {};
    engine.setRenderHook([&] {
        gl.bind();
        renderer.render(engine, width, height, &ui);
        gl.readPixel(width / 2, height / 2, pixel);  // waits until the frame is done
    });
    // Half a second of scene time, so that onStart and the first frame's work fall outside the
    // timing.
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
    for (auto _ : state) {
        engine.frame(1.0 / 60.0);
        benchmark::DoNotOptimize(pixel[0]);
    }
    Renderer::Stats s = renderer.lastFrame();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    // Called while the GL context is still alive; gl is destroyed only when the function returns.
    renderer.shutdown();
}
BENCHMARK(BM_DemoFrame)->Args({1080, 1920})->Args({720, 1280})->Unit(benchmark::kMillisecond);

// The sea's per-frame mesh rewrite alone (vertices and normals of a 40 x 40 grid), no GPU.
void BM_SeaMeshRewrite(benchmark::State& state) {
    Mesh mesh = makePlaneGrid(40, 40, 200, 200);
    std::vector<Vec3> v = mesh.vertices();
    float t = 0;
    for (auto _ : state) {
        // A fixed step instead of the clock, so the wave's shape at a given iteration does not
        // depend on the machine's speed.
        t += 1.0f / 60.0f;
        for (Vec3& p : v) p.y = 0.4f * std::sin(std::sqrt(p.x * p.x + p.z * p.z) * 0.5f + t * 2);
        mesh.setVertices(v);
        mesh.recalculateNormals();
        benchmark::DoNotOptimize(mesh.normals().data());
    }
    // One item is one vertex, so the rate reads as vertices rewritten per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(v.size()));
}
BENCHMARK(BM_SeaMeshRewrite);

} // namespace
} // namespace rr
