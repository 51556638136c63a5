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
#include "game/vehicle/CarController.h"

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

// Car 0, the racer everyone starts with: a low wedge with a glass cabin, a rear wing, racing stripe
// and roundels, lights, bumpers and twin exhausts. Nose along +x, the road 0.5 below the origin.
Mesh racerBody() {
    const Color paint = pal::carBody[0];
    const Color trim = darker(paint, 0.55f);
    const Color glass = art::hex(0x26324d);
    const Color chrome = art::hex(0xd5d8e0);
    const Color ink = art::hex(0x1d1d24);
    MeshBatch b;
    // The wedge: flat floor, a low nose rising into the hood and a square tail.
    const Vec2 hull[] = {{-0.74f, -0.34f}, {0.70f, -0.34f}, {0.80f, -0.25f}, {0.74f, -0.13f},
                         {0.14f, -0.02f},  {-0.70f, -0.02f}, {-0.77f, -0.15f}};
    b.add(art::makePrism(hull, 0.82f), Mat4{}, paint);
    b.box({1.42f, 0.05f, 0.76f}, {0, -0.36f, 0}, ink);  // underbody
    // Cabin: glass all round under a painted roof, split by the door pillars.
    const Vec2 glassHouse[] = {{0.26f, -0.02f}, {0.04f, 0.17f}, {-0.40f, 0.17f}, {-0.60f, -0.02f}};
    b.add(art::makePrism(glassHouse, 0.70f), Mat4{}, glass);
    const Vec2 roof[] = {{0.05f, 0.16f}, {0.02f, 0.20f}, {-0.39f, 0.20f}, {-0.42f, 0.16f}};
    b.add(art::makePrism(roof, 0.66f), Mat4{}, paint);
    b.box({0.05f, 0.17f, 0.72f}, {-0.16f, 0.075f, 0}, paint);
    // Racing stripe over hood, roof and tail, and a white roundel on each door.
    b.box({0.62f, 0.012f, 0.16f}, {0.44f, -0.065f, 0}, pal::white, {0, 0, -10.5f});
    b.box({0.44f, 0.012f, 0.16f}, {-0.185f, 0.205f, 0}, pal::white);
    b.box({1.5f, 0.045f, 0.835f}, {0, -0.2f, 0}, pal::white);
    const Mat4 acrossZ = trs({}, fromEuler({90, 0, 0}), {1, 1, 1});
    for (float z : {-0.414f, 0.414f}) {
        b.add(makeCylinder(0.085f, 0.012f, 14), trs({-0.05f, -0.15f, z * 1.02f}, {}, {1, 1, 1}) * acrossZ, pal::white);
        b.box({0.03f, 0.1f, 0.014f}, {-0.05f, -0.15f, z * 1.035f}, ink);  // the number one
        b.box({0.08f, 0.04f, 0.05f}, {0.14f, 0.02f, z * 1.03f}, trim);    // mirror
    }
    // Bumpers, grille, lights.
    b.box({0.07f, 0.08f, 0.86f}, {0.79f, -0.31f, 0}, ink);
    b.box({0.07f, 0.1f, 0.86f}, {-0.76f, -0.3f, 0}, ink);
    b.box({0.03f, 0.05f, 0.3f}, {0.795f, -0.24f, 0}, ink);
    for (float z : {-0.28f, 0.28f}) {
        b.box({0.05f, 0.05f, 0.15f}, {0.765f, -0.17f, z}, art::hex(0xfff4b0), {0, 0, -30});
        b.box({0.04f, 0.06f, 0.16f}, {-0.765f, -0.1f, z}, art::hex(0xff2e2e));
    }
    // Rear wing on two posts.
    b.box({0.18f, 0.03f, 0.88f}, {-0.68f, 0.13f, 0}, trim, {0, 0, 8});
    for (float z : {-0.42f, 0.42f}) b.box({0.2f, 0.1f, 0.02f}, {-0.68f, 0.12f, z}, paint);
    for (float z : {-0.28f, 0.28f}) b.box({0.04f, 0.13f, 0.04f}, {-0.66f, 0.05f, z}, ink);
    // Twin exhausts.
    const Mat4 alongX = trs({}, fromEuler({0, 0, 90}), {1, 1, 1});
    for (float z : {-0.16f, 0.16f})
        b.add(makeCylinder(0.035f, 0.1f, 8), trs({-0.8f, -0.3f, z}, {}, {1, 1, 1}) * alongX, chrome);
    return b.build();
}

// The racer's wheel, axle along local x: tyre, rim, five spokes that show the spin, and a hub.
Mesh racerWheel(float radius) {
    MeshBatch b;
    const Mat4 axleX = trs({}, fromEuler({0, 0, 90}), {1, 1, 1});
    b.add(makeCylinder(radius, 0.18f, 14), axleX, art::hex(0x222228));
    b.add(makeCylinder(radius * 0.66f, 0.19f, 14), axleX, art::hex(0xc9ccd6));
    for (int k = 0; k < 5; ++k)
        b.box({0.196f, radius * 1.2f, 0.035f}, {}, art::hex(0x6c7080), {72.0f * static_cast<float>(k), 0, 0});
    b.add(makeCylinder(radius * 0.2f, 0.2f, 8), axleX, art::hex(0xff4d4d));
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
    constexpr float kRacerWheel = 0.22f;
    auto racer = art.mesh("wheelRacer", [] { return racerWheel(kRacerWheel); });
    for (int i = 0; i < kCarCount; ++i) {
        SceneObject* car = engine.create("Car" + std::to_string(i), parent);
        SceneObject* body = engine.create("Body", car);
        body->addComponent<MeshRenderer>(
            art.mesh("carBody" + std::to_string(i), [i] { return i == 0 ? racerBody() : carBody(i); }), white);
        const bool buggy = i % 3 == 1;
        const float r = i == 0 ? kRacerWheel : buggy ? 0.26f : 0.2f;
        const float ax = i == 0 ? 0.48f : 0.46f, az = i == 0 ? 0.44f : 0.47f;
        const char* names[4] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR"};
        const Vec3 at[4] = {{ax, -0.5f + r, -az}, {ax, -0.5f + r, az}, {-ax, -0.5f + r, -az}, {-ax, -0.5f + r, az}};
        for (int w = 0; w < 4; ++w) {
            SceneObject* wheel = engine.create(names[w], car);
            wheel->transform().setLocalPosition(at[w]);
            // Turned so its own x axis is the axle: spinning about x rolls it along the road.
            wheel->transform().setLocalEulerAngles({0, 90, 0});
            wheel->addComponent<MeshRenderer>(i == 0 ? racer : buggy ? big : small, white);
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
    // Shows the equipped model and keeps it on the car body (found by name when the scene starts).
    parent->addComponent<CarController>();
    return parent;
}

} // namespace rr
