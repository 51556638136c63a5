// The sea rising with the car's floor: while a run plays it only ever climbs towards the current
// floor, and while the run waits it snaps to that floor's level.

#include "engine/core/Engine.h"
#include "game/flow/GameController.h"

namespace rr {

namespace {

constexpr float kLowFloorStep = 2.5f, kLowFloorSpeed = 1.5f;    // floors 1 and 2
constexpr float kHighFloorStep = 4.0f, kHighFloorSpeed = 2.5f;  // from floor 3 on
constexpr Vec3 kSeaBelowStart{0, -2.5f, 0};

} // namespace

Routine GameController::oceanWave() {
    for (;;) {
        const int f = isBonusStage() ? bonus_->currentFloor() : tower_->floorNumber();
        const auto floorF = static_cast<float>(f);
        if (m_gameState == GameState::Playing) {
            if (SceneObject* ocean = live(OceanObject)) {
                Transform& sea = ocean->transform();
                const float h = sea.position().y;
                const float dt = static_cast<float>(engine().deltaTime());
                if (f > 2) {
                    if (h < floorF * kHighFloorStep) sea.translate({0, kHighFloorSpeed * dt, 0}, Space::World);
                } else if (h < floorF * kLowFloorStep) {
                    sea.translate({0, kLowFloorSpeed * dt, 0}, Space::World);
                }
            }
            co_await endOfFrame();
        } else if (m_gameState == GameState::Ready) {
            if (SceneObject* ocean = live(OceanObject)) ocean->transform().setPosition(f == 0 ? kSeaBelowStart : Vec3{0, floorF * kLowFloorStep, 0});
            co_await seconds(0.1);
            co_await endOfFrame();
        } else {
            co_await endOfFrame();
        }
    }
}

} // namespace rr
