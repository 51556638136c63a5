#pragma once
// A headless engine with a physics world stepped by a behaviour of its own: it calls
// world.step(engine.fixedStep()) from its physics step, once per frame of one fixed step. The
// figures of these tests are worked out for steps of 0.02 s.

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/core/EngineFixture.h"

namespace rr::test {

/// Steps the world; `before` runs just before each step (game forces), `after` just after it.
struct WorldStepper : Behaviour {
    PhysicsWorld* world = nullptr;
    std::function<void()> before;
    std::function<void()> after;
    void onPhysicsStep() override {
        if (before) before();
        world->step(engine().fixedStep());
        if (after) after();
    }
};

/// Writes "<own name> begin <other name>/<other tag>" (or "trigger") for every event it gets.
struct ContactRecorder : Behaviour {
    Trace* trace = nullptr;
    std::function<void(SceneObject& other)> onBegin;
    void onContactBegin(SceneObject& other) override {
        trace->add(object().name() + " begin " + other.name() + "/" + other.tag());
        if (onBegin) onBegin(other);
    }
    void onTriggerEnter(SceneObject& other) override {
        trace->add(object().name() + " trigger " + other.name() + "/" + other.tag());
        if (onBegin) onBegin(other);
    }
};

struct PhysicsFixture : EngineFixture {
    PhysicsWorld world{log};
    WorldStepper* stepper = nullptr;

    static constexpr double kStep = 0.02;

    PhysicsFixture() {
        engine.setFixedStep(kStep);
        engine.provide<PhysicsWorld>(&world);
        stepper = engine.create("Physics")->addComponent<WorldStepper>();
        stepper->world = &world;
    }
    ~PhysicsFixture() override { engine.provide<PhysicsWorld>(nullptr); }

    /// Runs n frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(engine.fixedStep());
    }

    /// A static box floor whose top face is at y = top.
    SceneObject* floor(float top = 0.0f, std::string_view name = "Floor") {
        SceneObject* f = engine.create(name);
        f->transform().setPosition({0, top - 0.5f, 0});
        f->addComponent<BoxCollider>()->setSize({40, 1, 40});
        return f;
    }
    /// A dynamic ball of radius 0.5 and mass 1.
    SceneObject* ball(Vec3 at, std::string_view name = "Ball") {
        SceneObject* b = engine.create(name);
        b->transform().setPosition(at);
        b->addComponent<SphereCollider>();
        b->addComponent<RigidBody>();
        return b;
    }
    ContactRecorder* record(SceneObject* o) {
        auto* r = o->addComponent<ContactRecorder>();
        r->trace = &trace;
        return r;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : trace.events) n += e == event;
        return n;
    }
};

} // namespace rr::test
