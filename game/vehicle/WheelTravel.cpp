/*
 * Each update eases one shared drop towards its airborne depth, or towards 0 on the ground, and
 * lowers the four wheels by it. The rest heights are read once in onStart, so the wheels must
 * stand at rest then.
 */
#include "game/vehicle/WheelTravel.h"

#include "engine/core/Engine.h"
#include "game/names/Values.h"
#include "game/vehicle/CarModelParts.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

void WheelTravel::onStart() {
    if (!car)
        if (SceneObject* body = engine().findAny(Values::character)) car = body->getComponent<CharacterControl>();
    if (const auto* parts = object().getComponent<CarModelParts>()) wheels_ = parts->wheels;
    for (std::size_t w = 0; w < 4; ++w)
        if (SceneObject* wheel = wheels_[w]) restY_[w] = wheel->transform().localPosition().y;
}

void WheelTravel::onUpdate() {
    const bool airborne = car && car->m_jumpState != JumpState::Ground;
    travel_ = moveTowards(travel_, airborne ? drop : 0.0f, speed * static_cast<float>(engine().deltaTime()));
    for (std::size_t w = 0; w < 4; ++w)
        if (SceneObject* wheel = wheels_[w]) {
            Vec3 p = wheel->transform().localPosition();
            // Measured from the stored rest height, not the current one, so the drop does not add
            // up over frames.
            p.y = restY_[w] - travel_;
            wheel->transform().setLocalPosition(p);
        }
}

} // namespace rr
