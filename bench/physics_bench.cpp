// Cost of one physics step of a floor in play: the car's ball rolling up one of 8 static ramps,
// 40 kinematic obstacles standing in the walls, or all of them moving every step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace rr {
namespace {

struct Scene {
    Log log;
    Engine engine{quiet(log)};
    PhysicsWorld world{log};
    RigidBody* car = nullptr;
    std::vector<RigidBody*> obstacles;

    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }

    Scene() {
        engine.provide<PhysicsWorld>(&world);
        // Two laps of the tower: 8 ramps of 20 x 2, each rising 5, stacked 5 apart.
        for (int i = 0; i < 8; ++i) {
            SceneObject* ramp = engine.create("Ramp");
            ramp->setTag("Stairs");
            ramp->transform().setPosition({0, 5.0f * i, -3.0f * i});
            ramp->addComponent<MeshCollider>()->setMesh({{0, 0, -1}, {0, 0, 1}, {20, 5, 1}, {20, 5, -1}},
                                                        {0, 1, 2, 0, 2, 3});
        }
        SceneObject* c = engine.create("Character");
        c->transform().setPosition({1, 0.8f, 0});
        auto* sphere = c->addComponent<SphereCollider>();
        sphere->setFriction(1.0f);
        sphere->setRollingFriction(0.01f);
        car = c->addComponent<RigidBody>();
        car->setMaxAngularVelocity(25);
        car->setFreezePosition({.z = true});
        for (int i = 0; i < 40; ++i) {
            SceneObject* o = engine.create("Obstacle");
            o->setTag("Obstacles");
            // Hidden in the wall beside the driving line, as placed obstacles wait.
            o->transform().setPosition({0.5f + (i % 20), 0.5f + 5.0f * (i / 20), 1.3f - 3.0f * (i / 20)});
            o->addComponent<BoxCollider>()->setSize({0.8f, 1.0f, 0.8f});
            auto* k = o->addComponent<RigidBody>();
            k->setKinematic(true);
            obstacles.push_back(k);
        }
    }
    ~Scene() { engine.provide<PhysicsWorld>(nullptr); }

    void step() {
        car->addForce({0, -39.81f, 0}, ForceMode::Acceleration);
        car->addTorque({0, 0, -30}, ForceMode::Impulse);
        world.step(0.02);
        // Back to the start before the car runs off the ramp, so every iteration measures the same.
        if (car->position().x > 18.0f) {
            car->setPosition({1, 0.8f, 0});
            car->setVelocity({});
            car->setAngularVelocity({});
        }
    }
};

void BM_PhysicsStepStandingObstacles(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 50; ++i) scene.step();
    for (auto _ : state) scene.step();
}
BENCHMARK(BM_PhysicsStepStandingObstacles);

void BM_PhysicsStepMovingObstacles(benchmark::State& state) {
    Scene scene;
    float phase = 0;
    auto moveAll = [&] {
        phase += 0.1f;
        float dz = 0.01f * std::sin(phase);
        for (RigidBody* k : scene.obstacles) k->movePosition(k->position() + Vec3{0, 0, dz});
    };
    for (int i = 0; i < 50; ++i) {
        moveAll();
        scene.step();
    }
    for (auto _ : state) {
        moveAll();
        scene.step();
    }
}
BENCHMARK(BM_PhysicsStepMovingObstacles);

} // namespace
} // namespace rr
