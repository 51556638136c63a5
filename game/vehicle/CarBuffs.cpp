// The car's timed speed buffs (boost and slow), their effects and the colours of the car's trail.

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/names/Values.h"
#include "game/vehicle/CarModelParts.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

constexpr int kBoostSeconds = 2;  // the shared counter goes 0, 1, 2: the boost ends 3 s after its box
constexpr int kSlowSeconds = 0;   // the slow ends at the first tick, 1 s after its box
constexpr int kCarWithoutBoostEffect = 4;
constexpr float kRainbowScroll = 5;  // gradient lengths per second

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

// An alpha key holds the alpha first and the place along the trail second, so this is clear at
// both ends and opaque halfway.
constexpr std::array<AlphaKey, 3> kFadeInOut = {AlphaKey{0, 0}, AlphaKey{1, 0.5f}, AlphaKey{0, 1}};

// The rainbow: a fixed red key at the head, six keys that scroll towards it, five alpha keys.
constexpr std::array<Color, 6> kRainbowColors = {Color{1, 0.9216f, 0.0157f, 1}, Color{0, 1, 0, 1}, Color{0, 1, 1, 1},
                                                 Color{0, 0.5373f, 1, 1},       Color{1, 0, 1, 1}, Color{1, 0, 0, 1}};
constexpr std::array<float, 6> kRainbowStart = {0.16f, 0.32f, 0.48f, 0.64f, 0.8f, 1.0f};
constexpr std::array<AlphaKey, 5> kRainbowAlpha = {AlphaKey{0, 0}, AlphaKey{0.5f, 0.094f}, AlphaKey{1, 0.465f},
                                                   AlphaKey{0.5f, 0.9f}, AlphaKey{0, 1}};

void setActiveIfNeeded(SceneObject* o, bool active) {
    if (o && o->activeSelf() != active) o->setActive(active);
}

} // namespace

// Found again on each call from the saved car index; a missing model, part record or trail gives
// null, which setTrail() passes over.
TrailRenderer* CharacterControl::trail() const {
    const CarModelParts* parts = selectedModelParts();
    return parts && parts->trail ? parts->trail->getComponent<TrailRenderer>() : nullptr;
}

void CharacterControl::setTrail(std::span<const ColorKey> colors, std::span<const AlphaKey> alphas) {
    if (TrailRenderer* t = trail()) t->colorGradient.setKeys(colors, alphas);
}

void CharacterControl::setTrailFade(Color c) {
    const std::array<ColorKey, 3> colors = {ColorKey{c, 0}, ColorKey{c, 0.5f}, ColorKey{c, 1}};
    setTrail(colors, kFadeInOut);
}

void CharacterControl::setBoostExtras(bool on) {
    if (const CarModelParts* parts = selectedModelParts())
        for (SceneObject* flame : parts->boostFlames) setActiveIfNeeded(flame, on);
}

// Starts the boost for a box. The states are set before the rainbow starts, because that routine
// ends as soon as it finds DEBUFF at NONE.
void CharacterControl::boostCharacter() {
    if (soundOn() && boostSound_) boostSound_->play();
    if (body_) body_->setMaxAngularVelocity(kBoostSpin);
    CornerBuffState = CornerState::BOOST_BUFF;
    DEBUFF = DebuffState::BOOST;
    // A one-time kick that doubles the velocity of this moment, its vertical part included. The
    // lasting part of the boost comes from the raised spin cap and from the physics step, which
    // reads DEBUFF.
    if (body_) body_->setVelocity(body_->velocity() * 2.0f);

    // A rainbow left from an earlier box is stopped first, so that two routines don't write the
    // same gradient.
    stopRoutine("boostGradientColor");
    startRoutine("initCharacterSpeed", initCharacterSpeed(kBoostSeconds));
    startRoutine("boostGradientColor", boostGradientColor());

    // This car number gets neither the boost object nor the sparkles; the others get both.
    if (carNumber_ == kCarWithoutBoostEffect) {
        setActiveIfNeeded(BoostEffectObject, false);
    } else {
        setActiveIfNeeded(BoostEffectObject, true);
        setActiveIfNeeded(shownEffects_ ? shownEffects_->buff : nullptr, true);
    }
    if (ParticleSystem* fx = buffEffect()) fx->startColor = kWhite;
}

void CharacterControl::slowCharacter() {
    if (soundOn() && slowSound_) slowSound_->play();
    // The rainbow ends itself only at NONE, not in the slow state, so left running it would paint
    // over the blue set below.
    stopRoutine("boostGradientColor");
    setActiveIfNeeded(SlowEffectObject, true);
    if (body_) body_->setMaxAngularVelocity(kSlowSpin);
    CornerBuffState = CornerState::SLOW_BUFF;
    DEBUFF = DebuffState::SLOW_DEBUFFED;
    startRoutine("initCharacterSpeed", initCharacterSpeed(kSlowSeconds));
    setTrailFade(kBlue);
    if (ParticleSystem* fx = buffEffect()) fx->startColor = kBlue;
    setActiveIfNeeded(shownEffects_ ? shownEffects_->buff : nullptr, true);
}

Routine CharacterControl::initCharacterSpeed(int time) {
    // Every box starts one of these; they all tick the one shared counter, and the first to find
    // it at its limit ends whatever buff is on.
    for (;;) {
        co_await seconds(1);
        // The test comes before the increment, so a limit of 0 ends the buff at the first tick and
        // a limit of 2 at the third. The contact code sets the counter back to 0 at each box.
        if (buffCount_ >= time) {
            endBuff();
            co_return;
        }
        ++buffCount_;
    }
}

// Undoes what either kind of box switched on, without asking which it was. The counter returns to
// 0 with the states, and the rainbow stops before the red fade is set so that it can't overwrite
// it.
void CharacterControl::endBuff() {
    buffCount_ = 0;
    if (body_) body_->setMaxAngularVelocity(kNormalSpin);
    DEBUFF = DebuffState::NONE;
    CornerBuffState = CornerState::NONE_BUFF;
    stopRoutine("boostGradientColor");
    setTrailFade(kRed);
    if (ParticleSystem* fx = buffEffect()) fx->startColor = kWhite;
    setActiveIfNeeded(shownEffects_ ? shownEffects_->buff : nullptr, false);
    setActiveIfNeeded(BoostEffectObject, false);
    setActiveIfNeeded(SlowEffectObject, false);
    if (savedInt(Values::characterIndex) >= car::kFirstCarWithBoostExtras) setBoostExtras(false);
}

Routine CharacterControl::boostGradientColor() {
    std::array<float, 6> times = kRainbowStart;
    std::array<ColorKey, 7> colors{};
    colors[0] = {kRed, 0};
    for (;;) {
        // This exit serves clearSpeedBuff() and InitializeCharacter(), which set NONE without
        // stopping the routine by name.
        if (DEBUFF == DebuffState::NONE) {
            setTrailFade(kRed);
            co_return;
        }
        const float dt = static_cast<float>(engine().deltaTime());
        for (std::size_t i = 0; i < times.size(); ++i) {
            // With a delta of 0.02 s a key moves 0.1 towards the head, say from 0.5 to 0.4. A key
            // found at 0.01 or less starts again at 1, the tail.
            times[i] = times[i] <= 0.01f ? 1.0f : times[i] - kRainbowScroll * dt;
            colors[i + 1] = {kRainbowColors[i], times[i]};
        }
        setTrail(colors, kRainbowAlpha);
        co_await nextPhysicsStep();
    }
}

} // namespace rr
