/*
 * Makes one named object that carries the batch and finds it again by name at each handover, so
 * objects handed over before buildStaticScenery has run are not batched.
 */
#include "game/scenery/StaticScenery.h"

#include "engine/core/Engine.h"
#include "engine/render/StaticBatch.h"

namespace rr {

namespace {

constexpr const char* kName = "Static Scenery";

} // namespace

void buildStaticScenery(Engine& engine) { engine.create(kName)->addComponent<StaticBatch>(); }

void addStaticScenery(Engine& engine, SceneObject* object, bool withChildren) {
    if (!object) return;
    SceneObject* holder = engine.findAny(kName);
    if (auto* batch = holder ? holder->getComponent<StaticBatch>() : nullptr) batch->add(*object, withChildren);
}

} // namespace rr
