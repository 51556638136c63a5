/*
 * Equips scene objects with preset particle systems: each function adds a new ParticleSystem
 * component, fills in its settings and returns it for further tuning. One-shot bursts set
 * emissionRate to 0 and looping to false and rely on burstCount; steady streams loop and emit at a
 * rate. Settings a preset does not mention keep the component's defaults.
 */
#include "game/scenes/Effects.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/Palette.h"

namespace rr {

ParticleSystem* addJumpPuff(SceneObject& o, Color color) {
    auto* p = o.addComponent<ParticleSystem>(16);
    p->startSize = 0.45f;
    p->startColor = color;
    p->startSpeed = 2.2f;
    p->startLifetime = 0.45f;
    p->gravity = 1.5f;
    p->emissionRate = 0;
    p->burstCount = 10;
    // Slightly longer than the 0.45 s lifetime; the other bursts here also keep duration above
    // startLifetime.
    p->duration = 0.5f;
    p->looping = false;
    p->playOnAwake = true;
    p->shapeAngle = 180;
    p->shapeRadius = 0.3f;
    p->endSizeFactor = 1.8f;
    return p;
}

ParticleSystem* addBuffSparkles(SceneObject& o) {
    auto* p = o.addComponent<ParticleSystem>(64);
    p->startSize = 0.28f;
    p->startColor = {1, 1, 1, 1};
    p->startSpeed = 1.6f;
    p->startLifetime = 0.5f;
    // 40 per second living 0.5 s each keeps about 20 sparkles alive.
    p->emissionRate = 40;
    p->looping = true;
    p->shapeAngle = 180;
    p->shapeRadius = 0.5f;
    p->endSizeFactor = 0.2f;
    return p;
}

// Leaves playOnAwake at the component's default, unlike the other bursts, which set it explicitly.
ParticleSystem* addCrashBurst(SceneObject& o) {
    auto* p = o.addComponent<ParticleSystem>(64);
    p->startSize = 0.6f;
    p->startColor = palette::obstacleTall1;
    p->startSpeed = 6;
    p->startLifetime = 0.7f;
    p->gravity = 9;
    p->emissionRate = 0;
    p->burstCount = 40;
    p->duration = 1;
    p->looping = false;
    p->shapeAngle = 180;
    p->endSizeFactor = 0.3f;
    return p;
}

ParticleSystem* addTrailFx(SceneObject& o, Color color, float gravity) {
    auto* p = o.addComponent<ParticleSystem>(96);
    p->startSize = 0.4f;
    p->startColor = color;
    p->startSpeed = 0.8f;
    p->startLifetime = 0.6f;
    // The sign matters: the car's boost flames pass -2, the opposite direction to the crash
    // burst's 9.
    p->gravity = gravity;
    p->emissionRate = 50;
    p->looping = true;
    p->shapeAngle = 180;
    p->shapeRadius = 0.4f;
    p->endSizeFactor = 0.1f;
    return p;
}

ParticleSystem* addWarpBurst(SceneObject& o) {
    auto* p = o.addComponent<ParticleSystem>(128);
    p->startSize = 0.5f;
    p->startColor = palette::portal;
    p->startSpeed = 9;
    p->startLifetime = 0.8f;
    p->emissionRate = 0;
    p->burstCount = 90;
    p->duration = 1;
    p->looping = false;
    // Stays idle until something starts it, as does the gem burst.
    p->playOnAwake = false;
    p->shapeAngle = 180;
    p->endSizeFactor = 0;
    return p;
}

ParticleSystem* addPortalLayer(SceneObject& o, float size, Color color, float speed, float rate, float lifetime) {
    auto* p = o.addComponent<ParticleSystem>(64);
    p->startSize = size;
    p->startColor = color;
    p->startSpeed = speed;
    p->startLifetime = lifetime;
    // About rate * lifetime particles are alive at once: rate 20 with lifetime 2 gives 40.
    p->emissionRate = rate;
    p->looping = true;
    p->shapeAngle = 180;
    p->shapeRadius = 0.6f;
    // Particles live in the object's own space, so they move along with it.
    p->worldSpace = false;
    p->endSizeFactor = 0.5f;
    return p;
}

ParticleSystem* addGemBurst(SceneObject& o) {
    auto* p = o.addComponent<ParticleSystem>(24);
    p->startSize = 0.3f;
    p->startColor = palette::gem;
    p->startSpeed = 3;
    p->startLifetime = 0.5f;
    p->gravity = 2;
    p->emissionRate = 0;
    p->burstCount = 16;
    p->duration = 0.6f;
    p->looping = false;
    p->playOnAwake = false;
    p->shapeAngle = 180;
    // Gems shrink to a tenth of their size, 0.3 to 0.03, before they vanish.
    p->endSizeFactor = 0.1f;
    return p;
}

} // namespace rr
