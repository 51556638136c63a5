// What the car body does when it touches something: boxes start speed buffs, a ramp ("Stairs") is a
// landing that turns the lights and may praise the jump, an obstacle ends the run.

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/ObstacleController.h"
#include "game/names/Stages.h"
#include "game/names/Values.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarRun.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/PathSides.h"

namespace rr {

namespace {

// Light yaws after a landing, by side: the scene light and the car's own light.
constexpr std::array<float, 4> kSceneLightYaw = {0, -60, -150, -240};
constexpr std::array<float, 4> kCarLightYaw = {0, -90, -180, -270};

// A jump is praised when it cleared a popped obstacle that now lies this far behind the car.
constexpr float kPraiseNearest = 0.5f, kPraiseFarthest = 7.5f;

constexpr float kPraiseStartSize = 40, kPraiseStep = 4, kPraiseEndSize = 70, kPraiseRestSize = 50;
constexpr float kPraiseSide = 500;  // canvas units left or right of the centre
constexpr double kPraiseTick = 0.03;
constexpr int kPraisesBeforeBig = 4;
constexpr double kCrashSoundDelay = 2;

} // namespace

void CharacterControl::onContactBegin(SceneObject& other) {
    CarRun* game = run();
    if (other.compareTag(Values::slowbox)) {
        if (other.activeSelf()) other.setActive(false);
        slowCharacter();
        buffCount_ = 0;
    } else if (other.compareTag(Values::boostbox)) {
        if (other.activeSelf()) other.setActive(false);
        if (savedInt(Values::characterIndex) >= car::kFirstCarWithBoostExtras) setBoostExtras(true);
        if (soundOn() && gemSound_) gemSound_->play();
        buffCount_ = 0;
        boostCharacter();
    }

    if (other.compareTag(Values::stairs))
        land();
    else if (other.compareTag(Values::obstacles))
        crash(game);
}

void CharacterControl::land() {
    const auto side = static_cast<std::size_t>(m_section);
    if (gameLight_1) gameLight_1->transform().setEulerAngles({0, kSceneLightYaw[side], 0});
    if (characterLight) characterLight->transform().setEulerAngles({45, kCarLightYaw[side], 0});

    if (!isBonusStage(savedInt(Values::stage)) && m_jumpState != JumpState::Ground) {
        const Vec3 car = transform().position();
        for (std::size_t i = 0; i < obstacleObject.size(); ++i) {
            SceneObject* o = engine().resolve(obstacleObject[i]);
            if (!o || !o->activeSelf()) continue;
            const auto* pop = o->getComponent<ObstacleController>();
            if (!pop || pop->m_section != m_section || !pop->m_isPopped) continue;
            const float ahead = path::aheadOf(m_section, car, o->transform().position());
            if (ahead < -kPraiseFarthest || ahead > -kPraiseNearest) continue;
            // The list holds every placed obstacle twice (the pool's reset, then the placing);
            // one obstacle is one praise.
            bool seen = false;
            for (std::size_t j = 0; j < i && !seen; ++j) seen = obstacleObject[j] == obstacleObject[i];
            if (!seen) effectAction();
        }
    }
    m_jumpState = JumpState::Ground;
}

void CharacterControl::crash(CarRun* game) {
    if (carModel_) carModel_->stopFlip();
    if (explosionParent) {
        explosionParent->transform().setPosition(transform().position());
        if (!explosionParent->activeSelf()) explosionParent->setActive(true);
    }
    if (game) game->GameEndFail();
    startRoutine("crashSoundLater", crashSoundLater());
    if (BoostEffectObject && BoostEffectObject->activeSelf()) BoostEffectObject->setActive(false);
    if (SlowEffectObject && SlowEffectObject->activeSelf()) SlowEffectObject->setActive(false);
}

Routine CharacterControl::crashSoundLater() {
    co_await seconds(kCrashSoundDelay);
    if (soundOn() && crashSound_) crashSound_->play();
}

void CharacterControl::effectAction() {
    const int side = engine().random().range(0, 2);
    if (jumpTextObject) {
        SceneObject& o = jumpTextObject->object();
        if (!o.activeSelf()) o.setActive(true);
        // Left or right of the centre, at the height the screen gives the praise.
        if (auto* rect = o.getComponent<ui::RectTransform>()) rect->anchoredPosition.x = side == 0 ? -kPraiseSide : kPraiseSide;
    }
    if (jumpCounter_ < kPraisesBeforeBig) {
        jumpDialog_ = "Cool";
    } else if (jumpCounter_ == kPraisesBeforeBig) {
        jumpCounter_ = 0;
        jumpDialog_ = side == 0 ? "Great" : "Awesome";
    }
    if (jumpTextObject) jumpTextObject->setText(jumpDialog_);
    ++jumpCounter_;

    stopRoutine("praiseEffect");
    if (jumpTextObject) jumpTextObject->fontSize = kPraiseStartSize;
    startRoutine("praiseEffect", praiseEffect());
    if (soundOn() && praiseSound_) praiseSound_->play();
}

Routine CharacterControl::praiseEffect() {
    for (;;) {
        if (!jumpTextObject) co_return;
        if (jumpTextObject->fontSize >= kPraiseEndSize) {
            jumpTextObject->object().setActive(false);
            jumpTextObject->fontSize = kPraiseRestSize;
            co_return;
        }
        jumpTextObject->fontSize += kPraiseStep;
        co_await seconds(kPraiseTick);
    }
}

} // namespace rr
