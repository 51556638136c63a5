/*
 * Lets the car body collect a gem once: the renderer's enabled flag gates the trigger, so a gem
 * already taken ignores further touches until SetEnable turns the renderer back on.
 */
#include "game/vehicle/Gem.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/names/RunStats.h"
#include "game/names/Values.h"
#include "game/vehicle/CarRun.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

MeshRenderer* Gem::renderer() const {
    if (auto* r = object().getComponent<MeshRenderer>()) return r;
    // A child's renderer is used only when the gem's own object has none.
    return object().getComponentInChildren<MeshRenderer>(true);
}

void Gem::Initialize() {
    if (MeshRenderer* r = renderer()) r->setEnabled(false);
}

void Gem::SetEnable() {
    if (MeshRenderer* r = renderer()) r->setEnabled(true);
}

void Gem::onTriggerEnter(SceneObject& other) {
    MeshRenderer* r = renderer();
    if (!r || !r->enabled() || other.name() != Values::character) return;
    // The stored total and the run's count are kept separately, and a missing service skips just
    // its own count; the gem is still hidden.
    if (KeyValueStore* store = engine().service<KeyValueStore>()) {
        store->addInt(Values::USER_GET_GEMS, 1);
        store->save();
    }
    if (RunStats* stats = engine().service<RunStats>()) ++stats->gemsCollected;
    r->setEnabled(false);
    if (auto* sparkle = object().getComponentInChildren<ParticleSystem>(true)) sparkle->play();
    if (auto* car = other.getComponent<CharacterControl>())
        if (CarRun* game = car->run()) game->PlayGemSound();
}

} // namespace rr
