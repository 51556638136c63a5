#pragma once
// The player's car body: a rigid body that rolls by itself along the four sides of the tower,
// turns at the corners and jumps on taps. This file holds the car's data and the queries the game
// controller and the camera use; the movement, jumps and contacts are filled in with the vehicle.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "game/level/Section.h"
#include "game/vehicle/CarStates.h"

namespace rr {

class AudioSource;
class RigidBody;
class SceneObject;
namespace ui {
class Text;
}

class CharacterControl : public Behaviour {
public:
    enum class JumpTimming : int { NONE = 0, JUMP = 1 };

    std::vector<SceneObject*> obstacleObject;  ///< the stage's obstacle objects, kept by the controller's pool
    SceneObject* gameLight_1 = nullptr;        ///< scene light, turned at each landing
    SceneObject* chacterLight = nullptr;       ///< the light on the car
    SceneObject* explosionParent = nullptr;    ///< crash explosion effect
    SceneObject* CarParent = nullptr;          ///< parent of the car models
private:
    Behaviour* CarCon = nullptr;               // the car model's controller, once it exists
public:
    JumpTimming JT = JumpTimming::NONE;        ///< set to NONE at every game setup; nothing reads it
private:
    AudioSource* boostSound = nullptr;
    AudioSource* slowSound = nullptr;
    AudioSource* itemGetSound = nullptr;
    AudioSource* deadlySound = nullptr;
    AudioSource* jumpSucSound = nullptr;
    static constexpr float CORNER_X_MIN = -0.5f, CORNER_Z_MIN = -20.5f, CORNER_X_MAX = 20.5f, CORNER_Z_MAX = 0.5f;
public:
    float gravitySlow = -11;                   ///< extra vertical acceleration while slowed, units/s^2
    float gravityBoost = -100;                 ///< extra vertical acceleration while boosted, units/s^2
private:
    RigidBody* m_rigidBody = nullptr;
public:
    float m_torque = 30;                       ///< angular impulse per physics step while rolling
    float m_jumpForce = 6;                     ///< jump impulse scale
    Section m_section = Section::Back;         ///< the side the car is on
private:
    Section m_startSection = Section::Back;
public:
    JumpState m_jumpState = JumpState::Ground;
private:
    bool m_tryToJump = false;
    Vec3 m_characterStartPosition{-0.5f, 1.2f, -20.5f};
    Vec3 m_jumpSectionBack{}, m_jumpSectionRight{}, m_jumpSectionForward{}, m_jumpSectionLeft{};
public:
    float boostOffset = 3;                     ///< push along the locked axis while boosted
private:
    std::string jumpDialog;
public:
    ui::Text* jumpTextObject = nullptr;            ///< scene: the jump praise text
private:
    int jumpCounter = 0;
public:
    SceneObject* BoostEffectObject = nullptr;  ///< scene: shown while boosted
    SceneObject* SlowEffectObject = nullptr;   ///< scene: shown while slowed
    float boostJumpOffset = 1.4f;              ///< jump impulse factor while boosted
    ConnerState ConnerBuffState = ConnerState::NONE_BUFF;
    DebuffState DEBUFF = DebuffState::NONE;
private:
    int effectNumber = 1;
    SceneObject* effectParent = nullptr;
    int buffcount = 0;
    int carNumber = 0;
    Vec3 allowVector{};
    int count = 0;
    float m_remainingDistance = 21;            ///< to the end corner of the current side
    bool m_awakeStart = false;
    bool m_isReadyToRoll = false;

public:
    /// Scene start, first phase: the empty obstacle list and the saved car.
    void onWake() override;
    /// Scene start, second phase: sounds, body, the start corner.
    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate() override;
    void onContactBegin(SceneObject& other) override;

    /// Puts the car at the start corner of a run.
    void InitializeCharacter();
    /// Turns a pending tap into a jump along direction (travel + 3 up).
    void Jump(Vec3 direction);
    /// Ends the stage when the last floor is done; true when it did.
    bool CheckStageClear();
    /// Fraction of the current side covered: (21 - remaining distance) / 21.
    float GetProgressPercentage() const { return (21.0f - m_remainingDistance) / 21.0f; }
    JumpState GetJumpState() const { return m_jumpState; }
    Section GetSection() const { return m_section; }
    Section GetStartSection() const { return m_startSection; }
    /// Distance to the end corner of the current side, 21 at its start corner and 0 at its end.
    float GetRemainingDistance() const { return m_remainingDistance; }
    void SetIsReadyToRoll() { m_isReadyToRoll = true; }
    void InputBegan(Vec3 position);
    void InputMoved(Vec3) {}
    void InputEnded(Vec3) {}
    void InputCanceled(Vec3) {}
    /// Clears the speed buff; the index is not used.
    void CharacterChangeSetup(int index);

private:
    friend struct CharacterControlProbe;  // tests
};

} // namespace rr
