#pragma once
// Particle effect presets of the game scene: jump puffs, buff sparkles, the crash, the warp, the
// finish portal's glow and the gem sparkle.

#include "engine/base/Color.h"

namespace rr {

class ParticleSystem;
class SceneObject;

/// A short puff of dust at the car's feet, played whenever its object is switched on.
ParticleSystem* addJumpPuff(SceneObject& o, Color color);
/// Sparkles that stream around the car while a speed buff lasts (colour set by the car).
ParticleSystem* addBuffSparkles(SceneObject& o);
/// A burst of hot debris when the car crashes, played when switched on.
ParticleSystem* addCrashBurst(SceneObject& o);
/// Flames or bubbles trailing the car while boosted or slowed.
ParticleSystem* addTrailFx(SceneObject& o, Color color, float gravity);
/// The warp flash at the end of a stage: a ring of sparks played on request.
ParticleSystem* addWarpBurst(SceneObject& o);
/// One of the four layers of the finish portal's swirl; size is the layer's start size.
ParticleSystem* addPortalLayer(SceneObject& o, float size, Color color, float speed, float rate, float lifetime);
/// The burst of a collected gem, played on request.
ParticleSystem* addGemBurst(SceneObject& o);

} // namespace rr
