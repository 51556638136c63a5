// The car's start, its movement along the sides with the corner turns, the jumps and the taps.

#include "game/vehicle/CharacterControl.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/names/Stages.h"
#include "game/names/Values.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarModelParts.h"
#include "game/vehicle/CarRun.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/PathSides.h"

namespace rr {

namespace {

constexpr float kFloorHeight = 5;
constexpr float kStartLift = 1.35f;     // body centre above the start corner's floor level
constexpr int kLastNormalCar = 4;       // cars 0 to 4 use the first effect holder
constexpr int kLeftJumpMinFrames = 2;   // the Left side jumps only from this frame of the run on

void setActiveIfNeeded(SceneObject* o, bool active) {
    if (o && o->activeSelf() != active) o->setActive(active);
}

} // namespace

// ---- small lookups ------------------------------------------------------------------------------

int CharacterControl::savedInt(std::string_view key) const {
    const KeyValueStore* store = engine().service<KeyValueStore>();
    return store ? store->getInt(key) : 0;
}

// A saved 0 means sound on, so with no store the sound is on too.
bool CharacterControl::soundOn() const { return savedInt(Values::sound) == 0; }

const CarEffectParts& CharacterControl::effectsOfCar() const { return effects[carNumber_ <= kLastNormalCar ? 0 : 1]; }

// Chooses by carNumber_, which onWake() reads from the store. Without a holder shownEffects_ keeps
// its old value, null after waking, so code that uses it tests it first.
void CharacterControl::showEffectsOfCar() {
    const CarEffectParts& e = effectsOfCar();
    if (!e.holder) return;
    setActiveIfNeeded(e.holder, true);
    shownEffects_ = &e;
}

// The car-model parent holds one model per car number, in number order.
const CarModelParts* CharacterControl::selectedModelParts() const {
    // Reads the saved index afresh rather than carNumber_, the same way CarController picks its
    // model.
    SceneObject* model = CarParent ? CarParent->child(savedInt(Values::characterIndex)) : nullptr;
    return model ? model->getComponent<CarModelParts>() : nullptr;
}

ParticleSystem* CharacterControl::buffEffect() const {
    SceneObject* buff = shownEffects_ ? shownEffects_->buff : nullptr;
    return buff ? buff->getComponent<ParticleSystem>() : nullptr;
}

Vec3 CharacterControl::jumpDirectionFor(Section s) const {
    switch (s) {
    case Section::Back: return jumpBack_;
    case Section::Right: return jumpRight_;
    case Section::Forward: return jumpForward_;
    case Section::Left: return jumpLeft_;
    }
    return {};
}

// ---- scene start ---------------------------------------------------------------------------------

void CharacterControl::onWake() {
    obstacleObject.clear();
    carNumber_ = savedInt(Values::characterIndex);
    // All holders go off first, so that just the one serving this car is left showing.
    for (const CarEffectParts& e : effects)
        if (e.holder) e.holder->setActive(false);
    shownEffects_ = nullptr;
    showEffectsOfCar();
}

void CharacterControl::onStart() {
    std::vector<AudioSource*> sources;
    object().getComponents(sources);
    // Sounds are bound by the order of the AudioSource components on this object: boost, slow,
    // gem, crash, praise. Reordering them swaps the sounds. With too few, the last slots are null,
    // and the code that plays them tests for that.
    AudioSource** slots[] = {&boostSound_, &slowSound_, &gemSound_, &crashSound_, &praiseSound_};
    for (std::size_t i = 0; i < std::size(slots); ++i) *slots[i] = i < sources.size() ? sources[i] : nullptr;

    carModel_ = CarParent ? CarParent->getComponent<CarController>() : nullptr;
    body_ = object().getComponent<RigidBody>();
    if (body_) body_->setMaxAngularVelocity(kNormalSpin);
    // Made and dropped unstarted: its frame waits in the routine pool, so the run's first boost
    // box allocates nothing.
    { Routine rainbow = boostGradientColor(); }

    InitializeCharacter();

    jumpBack_ = path::jumpDirection(Section::Back);
    jumpRight_ = path::jumpDirection(Section::Right);
    jumpForward_ = path::jumpDirection(Section::Forward);
    jumpLeft_ = path::jumpDirection(Section::Left);

    setActiveIfNeeded(BoostEffectObject, false);
    setActiveIfNeeded(SlowEffectObject, false);
}

CarRun* CharacterControl::run() const { return engine().resolve(runHandle); }

// ---- the start corner ----------------------------------------------------------------------------

void CharacterControl::InitializeCharacter() {
    // Fetched here as well, so that a reset doesn't depend on onStart() having found the body.
    if (!body_) body_ = object().getComponent<RigidBody>();
    CarRun* game = run();

    for (SceneObject* light : {characterLight, gameLight_1})
        if (light) light->transform().setEulerAngles({45, 0, 0});

    setActiveIfNeeded(explosionParent, false);
    if (crashSound_) crashSound_->stop();

    DEBUFF = DebuffState::NONE;
    CornerBuffState = CornerState::NONE_BUFF;
    // A timer left from the last run would otherwise go on ticking and could end a buff picked up
    // early in this one.
    stopRoutine("initCharacterSpeed");
    buffCount_ = 0;

    showEffectsOfCar();

    if (body_) body_->setMaxAngularVelocity(kNormalSpin);

    if (SceneObject* buff = shownEffects_ ? shownEffects_->buff : nullptr) {
        setActiveIfNeeded(buff, false);
        if (auto* fx = buff->getComponent<ParticleSystem>()) fx->startColor = {0, 0, 0, 1};
    }

    if (body_) {
        body_->setVelocity({0, 0, 0});
        body_->setAngularVelocity({0, 0, 0});
        // This lock lasts until the first corner turn, which sets the one for the start side.
        body_->setFreezePosition({.z = true});
    }

    // Starting with both jumps spent makes a tap do nothing until land() reports Ground.
    m_jumpState = JumpState::SecondJumping;
    remainingDistance_ = tower::kLineSideLength;

    // A revived car starts again on the side where it failed, any other on Back.
    if (game && game->IsRevived()) {
        startSection_ = m_section;
    } else {
        m_section = Section::Left;
        startSection_ = Section::Back;
    }

    const int stage = savedInt(Values::stage);
    const bool bonus = isBonusStage(stage);
    const int floor = game ? (bonus ? game->GetCurrentBonusFloor() : game->GetCurrentFloor()) : 0;
    // Floor 2 puts the centre at 5 * 2 + 1.35 = 11.35; without a run the floor counts as 0.
    const float y = kFloorHeight * static_cast<float>(floor) + kStartLift;

    // Placed on the corner that ends the side before the start side, so the run's first physics
    // step turns onto the start side and enters its floor.
    m_section = path::previous(startSection_);
    const Vec3 start = path::startCorner(startSection_, y);
    if (body_)
        body_->setPosition(start);
    else
        transform().setPosition(start);

    effectNumber_ = 1;
    if (shownEffects_)
        for (SceneObject* jump : shownEffects_->jumps) setActiveIfNeeded(jump, false);
}

// ---- the physics step ----------------------------------------------------------------------------

float CharacterControl::extraGravity() const {
    return DEBUFF == DebuffState::SLOW_DEBUFFED ? gravitySlow : DEBUFF == DebuffState::BOOST ? gravityBoost : kNormalGravity;
}

// Moves the car by one step while the run is playing: gravity, then a pending jump, then either a
// corner turn or the roll along the side. The jump comes before the corner test, so it uses the
// direction of the side the car is still on.
void CharacterControl::onPhysicsStep() {
    CarRun* game = run();
    if (!game || game->runState() != GameState::Playing || !body_) return;

    // The car doesn't use the world's gravity, so this acceleration, which differs by buff, is its
    // whole pull.
    body_->addForce({0, extraGravity(), 0}, ForceMode::Acceleration);

    // A corner turn leaves the jump state alone. A car that turned on the ground therefore rolls
    // again on the next step, while one that turned in the air waits for land().
    if (waitingAfterCorner_ && m_jumpState == JumpState::Ground) {
        waitingAfterCorner_ = false;
        readyToRoll_ = true;
    }

    if (m_section != Section::Left || game->playingFrames() >= kLeftJumpMinFrames)
        jump(jumpDirectionFor(m_section));

    if (path::pastEndCorner(m_section, body_->position())) {
        // The order of the operands matters: checkStageClear() ends the run when it succeeds, so
        // it may be asked only at the end of the Left side.
        const bool stageCleared = m_section == Section::Left && checkStageClear();
        if (stageCleared) return;  // the run is over: no floor advance, and the world holds still
        cornerTurn(*game);
    } else {
        if (m_section == Section::Right) {
            if (CornerBuffState == CornerState::BOOST_BUFF)
                DEBUFF = DebuffState::BOOST;
            else if (CornerBuffState == CornerState::SLOW_BUFF)
                DEBUFF = DebuffState::SLOW_DEBUFFED;
        }
        const Vec3 axis = path::rollAxis(m_section);
        // The roll axis is the locked one, so this push never changes the motion along the path.
        if (DEBUFF == DebuffState::BOOST) body_->addForce(axis * boostOffset, ForceMode::Acceleration);
        // The impulse is added on each rolling step, so it is the body's maximum angular velocity,
        // set by the buff code, that bounds the speed.
        if (readyToRoll_) body_->addTorque(axis * m_torque, ForceMode::Impulse);
    }

    // After a turn m_section is already the new side, so the distance is measured along that one.
    remainingDistance_ = path::remainingDistance(m_section, body_->position());
}

// Moves the car from the end of one side to the start of the next. The old side is kept in a
// local, since the snap and the switch below need it after m_section has moved on.
void CharacterControl::cornerTurn(CarRun& game) {
    const Section from = m_section;
    game.IncreaseFloor();
    waitingAfterCorner_ = true;
    readyToRoll_ = false;
    body_->setPosition(path::snapToEndCorner(from, body_->position()));
    // Speed along the old side would point across the new one, so the car stops dead and is rolled
    // up to speed again after the wait.
    body_->setVelocity({0, 0, 0});
    body_->setAngularVelocity({0, 0, 0});
    m_section = path::next(from);
    body_->setFreezePosition(path::lockAcross(m_section));

    switch (from) {
    case Section::Back:
        if (game.testingLevel() && !game.testingSecondAlso()) game.GameEndSuccess();
        break;
    case Section::Right:
        if (game.testingLevel() && game.testingSecondAlso()) game.GameEndSuccess();
        break;
    case Section::Left:
        // Left closes a lap of the tower, so the endless tower asks for one piece per lap. A fresh
        // run also begins with a turn from Left, which asks for one at the start.
        if (game.infiniteMode()) game.CreateTowerPiece();
        break;
    case Section::Forward:
        break;
    }
}

// More than a test: when it returns true it has already ended the run with success. Either kind of
// last floor is enough, and an endless tower never clears.
bool CharacterControl::checkStageClear() {
    CarRun* game = run();
    if (!game || game->infiniteMode()) return false;
    if (!game->IsLastFloor() && !game->isLastBonusFloor()) return false;
    game->GameEndSuccess();
    return true;
}

// ---- jumps and taps -------------------------------------------------------------------------------

void CharacterControl::jump(Vec3 direction) {
    // Called on playing steps whether or not there was a tap; the flag decides. During the wait
    // after a corner a pending tap is kept, whereas a tap for a third jump is dropped below.
    if (waitingAfterCorner_ || !tryToJump_) return;
    switch (m_jumpState) {
    case JumpState::Ground: m_jumpState = JumpState::FirstJumping; break;
    case JumpState::FirstJumping: m_jumpState = JumpState::SecondJumping; break;
    case JumpState::SecondJumping: tryToJump_ = false; return;  // no third jump
    }

    if (shownEffects_) {
        // Effect n (1 to 16) is jumps[n - 1].
        const auto& jumps = shownEffects_->jumps;
        // Going from number 2 to 3 hides jumps[1] and shows jumps[2]. A reset leaves the number at
        // 1 with all effects hidden, so the first jump after it shows jumps[1].
        if (effectNumber_ >= kJumpEffectCount) {
            effectNumber_ = 1;
        } else {
            const bool wasFirst = effectNumber_ == 1;
            ++effectNumber_;
            if (!wasFirst) setActiveIfNeeded(jumps[static_cast<std::size_t>(effectNumber_ - 2)], false);
        }
        setActiveIfNeeded(jumps[static_cast<std::size_t>(effectNumber_ - 1)], true);
    }

    if (body_) {
        // Clearing the velocity gives a second jump the same launch whether the car is rising or
        // falling.
        body_->setVelocity({0, 0, 0});
        // The slow halves the launch, so an impulse of (6, 18) becomes (3, 9); it goes with the
        // weaker gravity of that state.
        const float factor = DEBUFF == DebuffState::SLOW_DEBUFFED ? 0.5f
                             : DEBUFF == DebuffState::BOOST       ? boostJumpOffset
                                                                  : 1.0f;
        body_->addForce(direction * (m_jumpForce * factor), ForceMode::Impulse);
        const float step = static_cast<float>(engine().fixedStep());
        // Gives up half of the step difference times gravity. With -39.81 and a step of 0.01 s
        // that is -39.81 * 0.01 * 0.5, about -0.2 units/s; at the tuned step of 0.02 s it is zero.
        body_->addForce({0, extraGravity() * (car::kTunedStep - step) * 0.5f, 0}, ForceMode::VelocityChange);
    }

    if (soundOn())
        if (CarRun* game = run())
            if (AudioSource* jump = game->GetSoundJump()) jump->play();

    if (carModel_) carModel_->flipTheCar();
    // The tap is spent, so one tap makes one jump.
    tryToJump_ = false;
}

// Frames and physics steps don't run in pairs, so a tap is just noted here and the next step's
// jump() acts on it. Several taps before that step still make one jump.
void CharacterControl::onUpdate() {
    CarRun* game = run();
    if (!game || game->runState() != GameState::Playing) return;
    const Input& in = engine().input();
    if (in.touchCount() == 0) return;
    if (in.touch(0).phase == TouchPhase::Began && !waitingAfterCorner_) tryToJump_ = true;
}

// Raises the same flag as onUpdate(), so a press that arrives both ways before a step counts once.
void CharacterControl::inputBegan(Vec3 /*position*/) {
    if (!waitingAfterCorner_) tryToJump_ = true;
}

// Changes the states alone. Gravity and jump strength are normal from then on and the rainbow ends
// itself, but the spin cap and the effect objects stay as they are until endBuff() or a reset.
void CharacterControl::clearSpeedBuff(int /*index*/) {
    DEBUFF = DebuffState::NONE;
    CornerBuffState = CornerState::NONE_BUFF;
}

} // namespace rr
