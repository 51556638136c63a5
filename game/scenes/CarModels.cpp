#include "game/scenes/CarModels.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/scenes/Effects.h"
#include "game/scenes/MeshKit.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"

namespace rr {

namespace {

namespace pal = palette;
using art::MeshBatch;

Color lighter(Color c, float t) { return lerp(c, Color{1, 1, 1, 1}, t); }
Color darker(Color c, float t) { return lerp(c, Color{0, 0, 0, 1}, t); }

// Three body styles so the stand-ins do not all look alike: a coupe, a buggy and a van.
Mesh carBody(int index) {
    const Color paint = pal::carBody[index];
    const Color glass = art::hex(0x2b3550);
    const int style = index % 3;
    MeshBatch b;
    const float len = style == 2 ? 1.5f : 1.45f;
    const float chassisH = style == 1 ? 0.22f : 0.3f;
    const float floorY = -0.32f;
    b.box({len, chassisH, 0.86f}, {0, floorY + chassisH * 0.5f, 0}, paint);
    b.box({len + 0.06f, 0.1f, 0.9f}, {0, floorY + 0.02f, 0}, darker(paint, 0.45f));
    if (style == 0) {
        b.box({0.72f, 0.3f, 0.74f}, {-0.12f, floorY + chassisH + 0.15f, 0}, lighter(paint, 0.15f));
        b.box({0.5f, 0.2f, 0.78f}, {-0.1f, floorY + chassisH + 0.16f, 0}, glass);
        b.box({0.76f, 0.2f, 0.56f}, {-0.12f, floorY + chassisH + 0.15f, 0}, glass);
        b.box({0.2f, 0.06f, 0.9f}, {-0.68f, floorY + chassisH + 0.1f, 0}, darker(paint, 0.3f));  // spoiler
    } else if (style == 1) {
        // Open buggy: roll cage and a seat.
        for (float z : {-0.32f, 0.32f}) {
            b.box({0.06f, 0.42f, 0.06f}, {0.12f, floorY + chassisH + 0.2f, z}, pal::uiInk, {0, 0, -20});
            b.box({0.06f, 0.42f, 0.06f}, {-0.32f, floorY + chassisH + 0.2f, z}, pal::uiInk);
        }
        b.box({0.5f, 0.06f, 0.7f}, {-0.1f, floorY + chassisH + 0.41f, 0}, pal::uiInk);
        b.box({0.3f, 0.22f, 0.4f}, {-0.12f, floorY + chassisH + 0.1f, 0}, darker(paint, 0.5f));
    } else {
        b.box({1.05f, 0.42f, 0.82f}, {-0.18f, floorY + chassisH + 0.21f, 0}, lighter(paint, 0.1f));
        b.box({0.24f, 0.26f, 0.7f}, {0.36f, floorY + chassisH + 0.22f, 0}, glass);
        b.box({0.8f, 0.18f, 0.86f}, {-0.25f, floorY + chassisH + 0.26f, 0}, glass);
    }
    // Headlights and tail lights.
    for (float z : {-0.3f, 0.3f}) {
        b.box({0.04f, 0.08f, 0.16f}, {len * 0.5f + 0.01f, floorY + chassisH * 0.65f, z}, art::hex(0xfff4b0));
        b.box({0.04f, 0.08f, 0.16f}, {-len * 0.5f - 0.01f, floorY + chassisH * 0.65f, z}, art::hex(0xff3b3b));
    }
    return b.build();
}

// A wheel with its axle along local x: tyre and hub.
Mesh wheelMesh(float radius) {
    MeshBatch b;
    const Mat4 axleX = trs({}, fromEuler({0, 0, 90}), {1, 1, 1});
    b.add(makeCylinder(radius, 0.2f, 10), axleX, art::hex(0x26262e));
    b.add(makeCylinder(radius * 0.55f, 0.22f, 8), axleX, art::hex(0xd5d8e0));
    return b.build();
}

} // namespace

SceneObject* buildCarModels(Engine& engine, SceneArt& art) {
    SceneObject* parent = engine.create("CarParent");
    auto white = art.plain(Color{1, 1, 1, 1});
    auto small = art.mesh("wheelSmall", [] { return wheelMesh(0.2f); });
    auto big = art.mesh("wheelBig", [] { return wheelMesh(0.26f); });
    for (int i = 0; i < kCarCount; ++i) {
        SceneObject* car = engine.create("Car" + std::to_string(i), parent);
        SceneObject* body = engine.create("Body", car);
        body->addComponent<MeshRenderer>(art.mesh("carBody" + std::to_string(i), [i] { return carBody(i); }), white);
        const bool buggy = i % 3 == 1;
        const float r = buggy ? 0.26f : 0.2f;
        const char* names[4] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR"};
        const Vec3 at[4] = {{0.46f, -0.5f + r, -0.47f}, {0.46f, -0.5f + r, 0.47f}, {-0.46f, -0.5f + r, -0.47f},
                            {-0.46f, -0.5f + r, 0.47f}};
        for (int w = 0; w < 4; ++w) {
            SceneObject* wheel = engine.create(names[w], car);
            wheel->transform().setLocalPosition(at[w]);
            // Turned so its own x axis is the axle: spinning about x rolls it along the road.
            wheel->transform().setLocalEulerAngles({0, 90, 0});
            wheel->addComponent<MeshRenderer>(buggy ? big : small, white);
        }
        SceneObject* trailObject = engine.create("Trail", car);
        trailObject->transform().setLocalPosition({-0.7f, -0.3f, 0});
        auto* trail = trailObject->addComponent<TrailRenderer>(96);
        trail->time = 0.5f;
        trail->startWidth = 0.45f;
        trail->endWidth = 0;
        const ColorKey colors[] = {{pal::white, 0}, {pal::carBody[i], 1}};
        const AlphaKey alphas[] = {{0.8f, 0}, {0, 1}};
        trail->colorGradient.setKeys(colors, alphas);
        trail->setEnabled(false);
        if (i >= 4) {
            for (float z : {-0.22f, 0.22f}) {
                SceneObject* flame = engine.create("BoostFlame", car);
                flame->transform().setLocalPosition({-0.78f, -0.12f, z});
                addTrailFx(*flame, pal::obstacleTall1, -2);
                flame->setActive(false);
            }
        }
        // The car-model controller shows the equipped car; until then the first one stands in.
        if (i > 0) car->setActive(false);
    }
    return parent;
}

} // namespace rr
