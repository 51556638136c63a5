#pragma once
// The player's car body: a rigid body that rolls by itself along the four sides of the tower,
// turns at the corners and jumps on taps (CharacterControl.cpp), lands on ramps, picks up speed
// boxes and crashes into obstacles (CarContacts.cpp), with timed speed buffs and a coloured trail
// (CarBuffs.cpp). It acts only while the game controller's run is Playing; the frame loop steps the
// physics world after every script's physics step, and only while the run is Playing (the game
// controller's step condition), so the world stands still in every other state.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Gradient.h"
#include "engine/base/Math.h"
#include "engine/base/PrivateAccess.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/level/Section.h"
#include "game/vehicle/CarEffects.h"
#include "game/vehicle/CarStates.h"

namespace rr {

class AudioSource;
class CarController;
class CarModelParts;
class CarRun;
class ParticleSystem;
class RigidBody;
class SceneObject;
class TrailRenderer;
namespace ui {
class Text;
}

class CharacterControl : public Behaviour {
public:
    /// The run this car drives in; the game scene sets it. Without one the car stands still.
    ComponentHandle<CarRun> runHandle{};
    /// The live run, or null.
    CarRun* run() const;

    std::vector<ObjectHandle> obstacleObject;  ///< the stage's obstacle objects, kept by the controller's pool
    SceneObject* gameLight_1 = nullptr;        ///< scene light, turned at each landing
    SceneObject* characterLight = nullptr;       ///< the light on the car
    SceneObject* explosionParent = nullptr;    ///< crash explosion effect
    SceneObject* CarParent = nullptr;          ///< parent of the car models
    std::array<CarEffectParts, 2> effects{};   ///< scene: the effects of the normal cars [0] and the others [1]
private:
    CarController* carModel_ = nullptr;           // the car model's controller on CarParent
    AudioSource* boostSound_ = nullptr;
    AudioSource* slowSound_ = nullptr;
    AudioSource* gemSound_ = nullptr;
    AudioSource* crashSound_ = nullptr;
    AudioSource* praiseSound_ = nullptr;
public:
    float gravitySlow = -11;                   ///< extra vertical acceleration while slowed, units/s^2
    float gravityBoost = -100;                 ///< extra vertical acceleration while boosted, units/s^2
private:
    RigidBody* body_ = nullptr;
public:
    float m_torque = 30;                       ///< angular impulse per physics step while rolling (the scene sets it from CarTuning.h)
    float m_jumpForce = 6;                     ///< jump impulse scale
    Section m_section = Section::Back;         ///< the side the car is on
private:
    Section startSection_ = Section::Back;
public:
    JumpState m_jumpState = JumpState::Ground;
private:
    bool tryToJump_ = false;
    Vec3 jumpBack_{}, jumpRight_{}, jumpForward_{}, jumpLeft_{};
public:
    float boostOffset = 3;                     ///< push along the locked axis while boosted, units/s^2
private:
    std::string jumpDialog_;
public:
    ui::Text* jumpTextObject = nullptr;        ///< scene: the jump praise text
private:
    int jumpCounter_ = 0;
public:
    SceneObject* BoostEffectObject = nullptr;  ///< scene: shown while boosted
    SceneObject* SlowEffectObject = nullptr;   ///< scene: shown while slowed
    float boostJumpOffset = 1.4f;              ///< jump impulse factor while boosted
    CornerState CornerBuffState = CornerState::NONE_BUFF;
    DebuffState DEBUFF = DebuffState::NONE;
private:
    int effectNumber_ = 1;
    const CarEffectParts* shownEffects_ = nullptr;  // the holder of the saved car's effects, once shown
    int buffCount_ = 0;
    int carNumber_ = 0;
    float remainingDistance_ = 21;            // to the end corner of the current side
    bool waitingAfterCorner_ = false;
    bool readyToRoll_ = false;

public:
    /// Speed caps (rad/s of the body's spin): normal, boosted and slowed.
    static constexpr float kNormalSpin = 25, kBoostSpin = 50, kSlowSpin = 5;
    /// Extra vertical acceleration without a buff, units/s^2.
    static constexpr float kNormalGravity = -39.81f;

    // ---- engine entry points ----------------------------------------------------------------------
    /// Scene start, first phase: the empty obstacle list, the saved car and its effect holder.
    void onWake() override;
    /// Scene start, second phase: sounds, body, the start corner and the jump directions.
    void onStart() override;
    /// While Playing: extra gravity, the spin along the side, jumps and corner turns (the world's step follows).
    void onPhysicsStep() override;
    /// While Playing: the first touch's Began phase becomes a pending jump (unless waiting at a corner).
    void onUpdate() override;
    /// Landings on "Stairs", buffs from "boostbox" and "slowbox", the crash on "Obstacles".
    void onContactBegin(SceneObject& other) override;

    // ---- movement -----------------------------------------------------------------------------------
    /// Puts the car at the start corner of a run: a new game at the Left-to-Back corner at height
    /// 1.35, a revive at the start of the side it failed on, at that floor's height.
    void InitializeCharacter();
    /// Turns a pending tap into the first or second jump along direction (travel + 3 up).
    void jump(Vec3 direction);
    /// Ends the stage when the last floor is done; true when it did (never in infinite mode).
    bool checkStageClear();
    /// Fraction of the current side covered: (21 - remaining distance) / 21.
    float GetProgressPercentage() const { return (21.0f - remainingDistance_) / 21.0f; }
    JumpState GetJumpState() const { return m_jumpState; }
    Section GetSection() const { return m_section; }
    Section startSection() const { return startSection_; }
    /// Distance to the end corner of the current side, 21 at its start corner and 0 at its end.
    float remainingDistance() const { return remainingDistance_; }
    void setReadyToRoll() { readyToRoll_ = true; }
    /// A tap: a pending jump unless the car waits after a corner. Position not used.
    void inputBegan(Vec3 position);
    /// Clears the speed buff; the index is not used.
    void clearSpeedBuff(int index);

    /// True from a corner turn until the first physics step on the ground (no spin, no jumps, taps ignored).
    bool isWaitingAfterCorner() const { return waitingAfterCorner_; }
    /// True while the spin is applied.
    bool isReadyToRoll() const { return readyToRoll_; }
    /// True while a tap waits for the next physics step to become a jump.
    bool hasPendingJump() const { return tryToJump_; }
    /// The body, once the second start phase ran.
    RigidBody* Body() const { return body_; }

    // ---- contacts, buffs and praise -----------------------------------------------------------------
    /// Starts a boost: spin cap 50, velocity doubled, rainbow trail; ends 3 s after the box.
    void boostCharacter();
    /// Starts a slow-down: spin cap 5, blue trail; ends 1 s after the box.
    void slowCharacter();
    /// Shows one jump praise: "Cool" four times, then "Great" (left) or "Awesome" (right).
    void effectAction();
    /// The last praise word shown.
    const std::string& jumpDialog() const { return jumpDialog_; }
    /// Praises shown since the last "Great" or "Awesome" (0 to 4).
    int jumpCounter() const { return jumpCounter_; }
    /// Whole seconds counted by the buff timers since the last box.
    int buffCount() const { return buffCount_; }
    /// The jump effect last shown (1 to 16).
    int effectNumber() const { return effectNumber_; }

private:
    template <class>
    friend struct PrivateAccess;  // checks from outside (engine/base/PrivateAccess.h)

    /// Buff timer: ends the buff once the shared second counter reaches `time`.
    Routine initCharacterSpeed(int time);
    /// Scrolls the rainbow along the trail after every physics step while a buff lasts.
    Routine boostGradientColor();
    /// Grows the praise text and hides it.
    Routine praiseEffect();
    /// The crash sound, 2 seconds after the crash.
    Routine crashSoundLater();

    /// The vertical acceleration of the speed buff in force, units/s^2.
    float extraGravity() const;
    void cornerTurn(CarRun& game);
    void endBuff();
    void land();
    void crash(CarRun* game);
    bool soundOn() const;
    int savedInt(std::string_view key) const;
    const CarEffectParts& effectsOfCar() const;
    void showEffectsOfCar();
    const CarModelParts* selectedModelParts() const;
    TrailRenderer* trail() const;
    ParticleSystem* buffEffect() const;
    void setTrail(std::span<const ColorKey> colors, std::span<const AlphaKey> alphas);
    void setTrailFade(Color c);
    void setBoostExtras(bool on);
    Vec3 jumpDirectionFor(Section s) const;
};

} // namespace rr
