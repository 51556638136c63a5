/*
 * Builds a self-running scene in which a ball climbs a ramp, and registers its builder with the
 * engine under a build index. The builder makes the objects first and the driver last, because the
 * driver is handed plain pointers to the ball, slider, label and particle system. From then on the
 * driver pushes the ball in physics steps and reads its position in frame updates, which move the
 * display, fire the burst and send the ball back to the start.
 */
#include "app/DemoScene.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {

// The slope is 5 / 20, about 14 degrees. The length also scales the driver's progress, so mesh and
// display change together.
constexpr float kRampLength = 20, kRampWidth = 4, kRampRise = 5;

// Makes a new material on each call, so recolouring one object leaves the others alone.
std::shared_ptr<Material> colored(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

/// Spins the ball up the ramp (the frame loop steps the world); shows how far it got on the slider.
struct DemoDriver : Behaviour {
    RigidBody* ball = nullptr;
    ui::Slider* progress = nullptr;
    ui::Text* label = nullptr;
    ParticleSystem* burst = nullptr;
    bool burstDone = false;

    // The torque is an impulse per step, so it is scaled by the step length: at 0.02 s each step
    // adds 30, and the total per second stays the same at other step lengths.
    void onPhysicsStep() override {
        if (!ball) return;
        // Roll towards +x: spin about -z (y up, left-handed), 1500 a second of angular impulse.
        ball->addTorque({0, 0, -1500 * static_cast<float>(engine().fixedStep())}, ForceMode::Impulse);
        // Presses the ball onto the slope, which gives the spin more grip to climb with.
        ball->addForce({0, -30, 0}, ForceMode::Acceleration);
    }
    void onUpdate() override {
        if (!ball) return;
        float x = ball->position().x;
        float share = x / kRampLength;
        if (progress) progress->setValue(share);
        // Adding a half before the cast rounds to the nearest whole: x = 7.5 gives a share of
        // 0.375 and shows 38%.
        if (label) label->setText("Climb " + std::to_string(static_cast<int>(share * 100 + 0.5f)) + "%");
        // Fires once per climb, past x = 10. Without burstDone it would play again on each later
        // frame; the return to the foot clears the flag.
        if (!burstDone && x > kRampLength * 0.5f && burst) {
            burst->transform().setPosition(ball->position());
            burst->play();
            burstDone = true;
        }
        if (x > kRampLength + 2) {
            // Back to the foot of the ramp, so the demo loops.
            ball->setPosition({1, 1.2f, 0});
            // A new position alone would leave the ball the speed and spin of the last climb.
            ball->setVelocity({});
            ball->setAngularVelocity({});
            burstDone = false;
        }
    }
};

// Makes an object with its RectTransform already placed, so callers only add what is to be drawn
// or used on it.
SceneObject* uiObject(Engine& e, std::string_view name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = e.create(name, parent);
    o->addComponent<ui::RectTransform>()->place(anchor, pos, size);
    return o;
}

void buildDemo(Engine& e) {
    SceneObject* cam = e.create("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->skyTop = {0.30f, 0.55f, 0.92f, 1};
    camera->skyBottom = {0.95f, 0.85f, 0.75f, 1};
    cam->transform().setPosition({10, 12, -34});
    // Aims at half the ramp's length and half its rise. Seen from negative z in this left-handed
    // space, the climb runs from left to right.
    cam->transform().lookAt({10, 2.5f, 0});

    SceneObject* sun = e.create("Sun");
    sun->addComponent<DirectionalLight>()->intensity = 1.0f;
    sun->transform().setEulerAngles({50, -30, 0});
    e.create("Look")->addComponent<RenderSettings>();

    // The ramp: its top surface rises kRampRise over kRampLength along +x.
    SceneObject* ramp = e.create("Ramp");
    ramp->transform().setPosition({kRampLength / 2, 0, 0});
    ramp->transform().setEulerAngles({0, 90, 0});  // the builder's ramp climbs along +z; ours along +x
    // One mesh serves both the renderer and the collider, so the ball rolls on exactly the surface
    // that is drawn.
    auto rampMesh = std::make_shared<Mesh>(makeRamp(kRampLength, kRampWidth, kRampRise));
    ramp->addComponent<MeshRenderer>(rampMesh, colored({0.95f, 0.55f, 0.25f, 1}));
    auto* rampCollider = ramp->addComponent<MeshCollider>();
    rampCollider->setMesh(rampMesh->vertices(), rampMesh->triangles());
    rampCollider->setFriction(1);

    SceneObject* ground = e.create("Ground");
    // Slightly below zero, so it does not share a plane with surfaces at y = 0, which would
    // flicker. It gets no collider and is only drawn.
    ground->transform().setPosition({10, -0.01f, 0});
    ground->addComponent<MeshRenderer>(std::make_shared<Mesh>(makePlaneGrid(8, 8, 60, 60)),
                                       colored({0.35f, 0.7f, 0.45f, 1}));

    SceneObject* ballObj = e.create("Ball");
    // The same point the driver returns the ball to; change both together.
    ballObj->transform().setPosition({1, 1.2f, 0});
    ballObj->addComponent<MeshRenderer>(std::make_shared<Mesh>(makeSphere(0.5f, 12, 8)),
                                        colored({0.25f, 0.5f, 0.95f, 1}));
    auto* sphere = ballObj->addComponent<SphereCollider>();
    sphere->setFriction(1);
    sphere->setRollingFriction(0.01f);
    auto* ball = ballObj->addComponent<RigidBody>();
    // Torque is added in every step, so this cap is what bounds the speed: 25 radians a second at
    // a radius of 0.5 rolls 12.5 units a second.
    ball->setMaxAngularVelocity(25);
    // Holds the ball at z = 0, so it cannot drift off the side of the ramp.
    ball->setFreezePosition({.x = false, .y = false, .z = true});
    auto* trail = ballObj->addComponent<TrailRenderer>();
    trail->time = 0.8f;
    trail->startWidth = 0.6f;
    ColorKey keys[] = {{{1, 0.9f, 0.3f, 1}, 0}, {{1, 0.3f, 0.5f, 1}, 1}};
    AlphaKey alphas[] = {{1, 0}, {0, 1}};
    trail->colorGradient.setKeys(keys, alphas);

    SceneObject* burstObj = e.create("Burst");
    auto* burst = burstObj->addComponent<ParticleSystem>(128);
    // The driver decides when to play, so the system neither starts by itself nor loops. With an
    // emission rate of zero, the particles come from the burst count alone.
    burst->playOnAwake = false;
    burst->looping = false;
    burst->burstCount = 60;
    burst->emissionRate = 0;
    burst->duration = 1;
    burst->startSize = 0.4f;
    burst->startSpeed = 6;
    burst->startLifetime = 1.2f;
    burst->gravity = 6;
    burst->shapeAngle = 180;
    burst->startColor = {1, 0.85f, 0.2f, 1};

    SceneObject* canvasObj = e.create("Canvas");
    canvasObj->addComponent<ui::RectTransform>()->stretch();
    canvasObj->addComponent<ui::Canvas>();
    SceneObject* title = uiObject(e, "Title", canvasObj, {0.5f, 0}, {0, 160}, {1000, 140});
    auto* text = title->addComponent<ui::Text>();
    text->fontSize = 96;
    text->color = {1, 1, 1, 1};
    text->hAlign = ui::HAlign::Centre;
    text->vAlign = ui::VAlign::Middle;
    text->setText("Climb 0%");

    SceneObject* sliderObj = uiObject(e, "Progress", canvasObj, {0.5f, 0}, {0, 300}, {800, 48});
    sliderObj->addComponent<ui::Image>()->color = {0, 0, 0, 0.35f};
    auto* slider = sliderObj->addComponent<ui::Slider>();
    SceneObject* fill = uiObject(e, "Fill", sliderObj, {0, 0.5f}, {0, 0}, {0, 48});
    fill->addComponent<ui::Image>()->color = {1, 0.85f, 0.2f, 1};
    slider->setFillRect(fill->getComponent<ui::RectTransform>());
    // Matches the driver's share, which is 0 at x = 0 and 1 at x = 20.
    slider->setRange(0, 1);

    auto* driver = e.create("Demo")->addComponent<DemoDriver>();
    driver->ball = ball;
    driver->progress = slider;
    driver->label = text;
    driver->burst = burst;
}

} // namespace

void registerDemoScene(Engine& engine, int buildIndex) { engine.registerScene(buildIndex, "Demo", buildDemo); }

} // namespace rr
