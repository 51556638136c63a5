#include "game/scenes/CarModels.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/scenes/CarBodies.h"
#include "game/scenes/Effects.h"
#include "game/scenes/MeshKit.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"
#include "game/vehicle/BuggySuspension.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarModelParts.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/WheelTravel.h"

namespace rr {

namespace {

namespace pal = palette;
using art::MeshBatch;

SceneObject* part(Engine& e, std::string_view name, SceneObject* parent, Vec3 at) {
    SceneObject* o = e.create(name, parent);
    o->transform().setLocalPosition(at);
    return o;
}

// A unit bar from z = 0 to z = 1 (scaled to its length by its holder).
Mesh barMesh(float thickness) { return art::transformed(makeBox({thickness, thickness, 1}), trs({0, 0, 0.5f}, {}, {1, 1, 1})); }

// One corner of the rig: the wheel carrier on the wheel, a strut from the chassis down to the
// carrier and four arms (upper front and back, lower front and back) from the chassis to the
// carrier's ball joints. `side` is -1 on the left (-z), +1 on the right.
SuspensionCorner buildCorner(Engine& e, SceneArt& art, SceneObject* car, std::string_view tag, Vec3 wheelAt, float side) {
    const auto unit = [&](std::string_view key, float t) { return art.mesh(key, [t] { return barMesh(t); }); };
    auto metal = art.plain(art::hex(0xd8dbe3));
    auto dark = art.plain(art::hex(0x2f3340));
    auto spring = art.plain(pal::uiYellow);
    const std::string name(tag);

    SuspensionCorner c;
    SceneObject* carrier = part(e, "Carrier" + name, car, wheelAt);
    // The carrier's z points away from the car; the rear ones keep that, the front ones steer.
    carrier->transform().setLocalEulerAngles({0, side > 0 ? 0.0f : 180.0f, 0});
    carrier->addComponent<MeshRenderer>(art.mesh("rigKnuckle", [] {
        MeshBatch b;
        b.box({0.08f, 0.26f, 0.07f}, {0, 0, -0.1f}, art::hex(0x3d4150));
        b.box({0.05f, 0.05f, 0.1f}, {0, 0, -0.06f}, art::hex(0xd8dbe3));
        return b.build();
    }), art.plain(Color{1, 1, 1, 1}));
    c.carrier = &carrier->transform();

    const float inner = wheelAt.z - side * 0.39f;  // chassis mounts, on the tub's side
    SceneObject* top = part(e, "StrutTop" + name, car, {wheelAt.x, wheelAt.y + 0.28f, inner + side * 0.08f});
    SceneObject* coil = part(e, "Coil", top, {});
    coil->addComponent<MeshRenderer>(unit("rigCoil", 0.1f), spring);
    coil->transform().setLocalScale({1, 1, 0.16f});
    SceneObject* bottom = part(e, "StrutBottom", carrier, {0, 0.04f, -0.1f});
    SceneObject* rod = part(e, "Rod", bottom, {});
    rod->addComponent<MeshRenderer>(unit("rigRod", 0.045f), metal);
    rod->transform().setLocalScale({1, 1, 0.2f});
    c.strutTop = &top->transform();
    c.strutBottom = &bottom->transform();

    // Arms: upper pair to the carrier's top joint, lower pair to its bottom joint.
    const Vec3 joints[2] = {{0, 0.1f, -0.1f}, {0, -0.1f, -0.1f}};
    for (int k = 0; k < 4; ++k) {
        const bool upper = k < 2;
        const float dx = k % 2 == 0 ? 0.12f : -0.12f;
        const Vec3 mount{wheelAt.x + dx, wheelAt.y + (upper ? 0.1f : -0.1f), inner};
        SceneObject* first = part(e, "Arm" + name + std::to_string(k), car, mount);
        SceneObject* second = part(e, "Joint", carrier, joints[upper ? 0 : 1]);
        second->addComponent<MeshRenderer>(art.mesh("rigJoint", [] { return makeSphere(0.04f, 6, 4); }), dark);
        // The visible bar spans the rest length at scale 1; the rig stretches it from there.
        const Vec3 secondAt = transformPoint(trs(wheelAt, fromEuler({0, side > 0 ? 0.0f : 180.0f, 0}), {1, 1, 1}), joints[upper ? 0 : 1]);
        SceneObject* bar = part(e, "Bar", first, {});
        bar->addComponent<MeshRenderer>(unit("rigBar", 0.04f), upper ? metal : dark);
        bar->transform().setLocalScale({1, 1, distance(mount, secondAt)});
        c.arms[static_cast<std::size_t>(k)] = {&first->transform(), &second->transform()};
    }
    return c;
}

void buildSuspensionRig(Engine& e, SceneArt& art, SceneObject* car, const cars::WheelLook& w,
                        const CarModelParts& parts) {
    auto* rig = car->addComponent<BuggySuspension>();
    const float y = -0.5f + w.radius;
    // Every part of the rig under one child (8), in the model's own units.
    SceneObject* frame = e.create("Rig", car);
    rig->corners = {buildCorner(e, art, frame, "FL", {w.front, y, -w.halfTrack}, -1),
                    buildCorner(e, art, frame, "FR", {w.front, y, w.halfTrack}, 1),
                    buildCorner(e, art, frame, "BL", {w.back, y, -w.halfTrack}, -1),
                    buildCorner(e, art, frame, "BR", {w.back, y, w.halfTrack}, 1)};
    for (std::size_t c = 0; c < 4; ++c) rig->corners[c].wheel = &parts.wheels[c]->transform();
    // Steering targets inboard of the front carriers, so each carrier faces away from the car.
    rig->steerTargets = {&part(e, "SteerFL", frame, {w.front, y, -w.halfTrack + 0.4f})->transform(),
                         &part(e, "SteerFR", frame, {w.front, y, w.halfTrack - 0.4f})->transform()};
    car->addComponent<WheelTravel>();
}

} // namespace

SceneObject* buildCarModel(Engine& engine, SceneArt& art, int index, SceneObject* parent) {
    const cars::CarLook look = cars::carLook(index);
    const std::string key = std::to_string(index);
    SceneObject* car = engine.create("Car" + key, parent);
    SceneObject* body = engine.create("Body", car);
    body->addComponent<MeshRenderer>(art.mesh("carBody" + key, [index] { return cars::carBody(index); }),
                                     look.glows ? art.glowing(Color{1, 1, 1, 1}, 0.3f) : art.plain(Color{1, 1, 1, 1}));

    const cars::WheelLook& w = look.wheels;
    auto wheelMesh = art.mesh("wheel" + key, [w] { return cars::wheelMesh(w); });
    auto wheelMaterial = w.hover ? art.glowing(Color{1, 1, 1, 1}, 0.8f) : art.plain(Color{1, 1, 1, 1});
    const char* names[4] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR"};
    const float y = -0.5f + w.radius + (w.hover ? 0.08f : 0.0f);
    const Vec3 at[4] = {{w.front, y, -w.halfTrack}, {w.front, y, w.halfTrack}, {w.back, y, -w.halfTrack}, {w.back, y, w.halfTrack}};
    auto* parts = car->addComponent<CarModelParts>();
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject* wheel = part(engine, names[i], car, at[i]);
        // Turned so its own x axis is the axle: spinning about x rolls it along the road.
        wheel->transform().setLocalEulerAngles({0, 90, 0});
        wheel->addComponent<MeshRenderer>(wheelMesh, wheelMaterial);
        parts->wheels[i] = wheel;
    }

    SceneObject* trailObject = part(engine, "Trail", car, {look.tailX + 0.08f, -0.3f, 0});
    auto* trail = trailObject->addComponent<TrailRenderer>(96);
    trail->time = 0.5f;
    trail->startWidth = 0.45f;
    trail->endWidth = 0;
    const ColorKey colors[] = {{pal::white, 0}, {look.trail, 1}};
    const AlphaKey alphas[] = {{0.8f, 0}, {0, 1}};
    trail->colorGradient.setKeys(colors, alphas);
    trail->setEnabled(false);
    parts->trail = trailObject;

    if (index >= car::kFirstCarWithBoostExtras) {
        const float sides[2] = {-0.22f, 0.22f};
        for (std::size_t f = 0; f < 2; ++f) {
            SceneObject* flame = part(engine, "BoostFlame", car, {look.tailX, look.flameY, sides[f]});
            addTrailFx(*flame, pal::obstacleTall1, -2);
            flame->setActive(false);
            parts->boostFlames[f] = flame;
        }
    }
    if (look.suspension) buildSuspensionRig(engine, art, car, w, *parts);
    return car;
}

SceneObject* buildCarModels(Engine& engine, SceneArt& art) {
    SceneObject* parent = engine.create("CarParent");
    for (int i = 0; i < kCarCount; ++i) {
        SceneObject* car = buildCarModel(engine, art, i, parent);
        // The car-model controller shows the equipped car; until then the first one stands in.
        if (i > 0) car->setActive(false);
    }
    // Shows the equipped model and keeps it on the car body (found by name when the scene starts).
    parent->addComponent<CarController>();
    return parent;
}

} // namespace rr
