/*
 * Drives the visible car from the saved car index, which picks the child model, and from the
 * body's section and jump state, which set its heading. Waking hides the models and shows the
 * chosen one; starting finds the body that the updates then follow. On the ground the update owns
 * the model's rotation, and in the air it leaves it to the flip routine.
 */
#include "game/vehicle/CarController.h"

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"
#include "game/vehicle/CarModelParts.h"
#include "game/vehicle/CarRun.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

constexpr int kTargetFrameRate = 60;
constexpr int kLastSpinningCar = 10;  // the two special cars above it have no wheels to spin

} // namespace

int CarController::carIndex() const {
    const KeyValueStore* store = engine().service<KeyValueStore>();
    return store ? store->getInt(Values::characterIndex) : 0;
}

// One model per car number, in number order.
SceneObject* CarController::model() const { return object().child(carIndex()); }

// The mask wraps the number, so the section + 1 used in the Ready state can run past the last
// side: 4 gives yaw 0 again, and 5 gives -90.
float CarController::sideYaw(int section) { return -90.0f * static_cast<float>(section & 3); }

void CarController::onWake() {
    engine().setTargetFrameRate(kTargetFrameRate);
    for (int i = 0; i < object().childCount(); ++i) object().child(i)->setActive(false);
    if (SceneObject* m = model()) m->setActive(true);
}

void CarController::onStart() {
    if (!target) target = engine().findAny(Values::character);
    car_ = target ? target->getComponent<CharacterControl>() : nullptr;
}

void CarController::onUpdate() {
    const int index = carIndex();
    SceneObject* m = model();
    const CarModelParts* parts = m ? m->getComponent<CarModelParts>() : nullptr;
    const float spin = engine().perFrame(kWheelSpin);
    if (parts && index <= kLastSpinningCar)
        for (SceneObject* wheel : parts->wheels)
            if (wheel) wheel->transform().rotate({spin, 0, 0}, Space::Self);

    const CarRun* game = car_ ? car_->run() : nullptr;
    if (m && car_ && game) {
        switch (game->runState()) {
        case GameState::Playing:
            // In the air this would wipe out the flip's roll on each frame. After landing it sets
            // the whole rotation, which drops a half-finished roll.
            if (car_->m_jumpState == JumpState::Ground) {
                m->transform().setEulerAngles({0, sideYaw(static_cast<int>(car_->m_section)), kPitch});
            }
            break;
        case GameState::Ready:
            // The run starts on the side after the one the car is placed on.
            m->transform().setEulerAngles({0, sideYaw(static_cast<int>(car_->m_section) + 1), kPitch});
            // Resetting the car stops the buff timer before it reaches endBuff(), so flames still
            // lit from the last run go out here.
            if (parts && index >= car::kFirstCarWithBoostExtras)
                for (SceneObject* flame : parts->boostFlames)
                    if (flame && flame->activeSelf()) flame->setActive(false);
            break;
        case GameState::EndSuccess:
            stopAllRoutines();
            break;
        default:
            break;
        }
    }
    if (target) transform().setPosition(target->transform().position());
}

void CarController::flipTheCar() {
    // Two flips running at once would add up to twice the roll, so a second jump replaces the
    // first one's routine.
    stopRoutine("flipCoroutine");
    startRoutine("flipCoroutine", flipCoroutine());
}

void CarController::stopFlip() { stopRoutine("flipCoroutine"); }

Routine CarController::flipCoroutine() {
    for (;;) {
        // The routine ends itself on landing. It relies on jump() leaving the Ground state before
        // it calls flipTheCar(); in the other order this test could end the flip at once.
        if (!car_ || car_->m_jumpState == JumpState::Ground) co_return;
        if (SceneObject* m = model()) m->transform().rotate({0, 0, engine().perFrame(kFlipStep)}, Space::Self);
        co_await endOfFrame();
    }
}

} // namespace rr
