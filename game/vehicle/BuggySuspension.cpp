#include "game/vehicle/BuggySuspension.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace rr {

using B = BuggySuspension;

const std::array<B::Pair, B::kStretchCount>& B::stretchParts() {
    static const std::array<Pair, kStretchCount> parts = {{
        {&B::scale1A_BL, &B::scale2A_BL}, {&B::scale1B_BL, &B::scale2B_BL}, {&B::scale1C_BL, &B::scale2C_BL}, {&B::scale1D_BL, &B::scale2D_BL},
        {&B::scale1A_BR, &B::scale2A_BR}, {&B::scale1B_BR, &B::scale2B_BR}, {&B::scale1C_BR, &B::scale2C_BR}, {&B::scale1D_BR, &B::scale2D_BR},
        {&B::scale1A_FL, &B::scale2A_FL}, {&B::scale1B_FL, &B::scale2B_FL}, {&B::scale1C_FL, &B::scale2C_FL}, {&B::scale1D_FL, &B::scale2D_FL},
        {&B::scale1A_FR, &B::scale2A_FR}, {&B::scale1B_FR, &B::scale2B_FR}, {&B::scale1C_FR, &B::scale2C_FR}, {&B::scale1D_FR, &B::scale2D_FR},
    }};
    return parts;
}

const std::array<B::Pair, 20>& B::aimOrder() {
    // Rear left, rear right, front right, front left: each strut, then its parts A to D.
    static const std::array<Pair, 20> order = {{
        {&B::sus1A_BL, &B::sus2A_BL}, {&B::scale1A_BL, &B::scale2A_BL}, {&B::scale1B_BL, &B::scale2B_BL}, {&B::scale1C_BL, &B::scale2C_BL}, {&B::scale1D_BL, &B::scale2D_BL},
        {&B::sus1A_BR, &B::sus2A_BR}, {&B::scale1A_BR, &B::scale2A_BR}, {&B::scale1B_BR, &B::scale2B_BR}, {&B::scale1C_BR, &B::scale2C_BR}, {&B::scale1D_BR, &B::scale2D_BR},
        {&B::sus1A_FR, &B::sus2A_FR}, {&B::scale1A_FR, &B::scale2A_FR}, {&B::scale1B_FR, &B::scale2B_FR}, {&B::scale1C_FR, &B::scale2C_FR}, {&B::scale1D_FR, &B::scale2D_FR},
        {&B::sus1A_FL, &B::sus2A_FL}, {&B::scale1A_FL, &B::scale2A_FL}, {&B::scale1B_FL, &B::scale2B_FL}, {&B::scale1C_FL, &B::scale2C_FL}, {&B::scale1D_FL, &B::scale2D_FL},
    }};
    return order;
}

const std::array<float B::*, B::kStretchCount>& B::restLengths() {
    static const std::array<float B::*, kStretchCount> lengths = {
        &B::restLength1_,  &B::restLength2_,  &B::restLength3_,  &B::restLength4_,
        &B::restLength5_,  &B::restLength6_,  &B::restLength7_,  &B::restLength8_,
        &B::restLength9_,  &B::restLength10_, &B::restLength11_, &B::restLength12_,
        &B::restLength13_, &B::restLength14_, &B::restLength15_, &B::restLength16_,
    };
    return lengths;
}

float B::restLength(int n) const {
    if (n < 1 || n > kStretchCount) return 0;
    return this->*restLengths()[static_cast<std::size_t>(n - 1)];
}

void B::onStart() {
    for (int i = 0; i < kStretchCount; ++i) {
        const Pair& p = stretchParts()[static_cast<std::size_t>(i)];
        Transform* a = this->*p.first;
        Transform* b = this->*p.second;
        this->*restLengths()[static_cast<std::size_t>(i)] = a && b ? distance(a->position(), b->position()) : 0;
    }
}

void B::onPhysicsStep() {
    for (int i = 0; i < kStretchCount; ++i) {
        const Pair& p = stretchParts()[static_cast<std::size_t>(i)];
        Transform* a = this->*p.first;
        Transform* b = this->*p.second;
        const float rest = this->*restLengths()[static_cast<std::size_t>(i)];
        // A part without both ends, or one whose ends met at rest, has nothing to span.
        if (!a || !b || rest <= 0) continue;
        a->setLocalScale({1, 1, distance(a->position(), b->position()) / rest});
    }
}

void B::steer(Transform* carrier, Transform* target, float dt) {
    if (!carrier || !target) return;
    steerVector_ = target->position() - carrier->position();
    steerVector_.y = 0;
    steerRotation_ = lookRotation(-steerVector_, {0, 1, 0});
    carrier->setRotation(slerp(carrier->rotation(), steerRotation_, clamp01(dt * steerRate_)));
}

void B::onLateUpdate() {
    for (const Pair& p : aimOrder()) {
        Transform* a = this->*p.first;
        Transform* b = this->*p.second;
        if (!a || !b) continue;
        a->lookAt(b->position(), a->up());
        b->lookAt(a->position(), b->up());
    }
    const std::pair<Transform*, Transform*> carriers[] = {
        {suspensionFL, wheelFL}, {suspensionFR, wheelFR}, {suspensionBL, wheelBL}, {suspensionBR, wheelBR}};
    for (auto [carrier, wheel] : carriers)
        if (carrier && wheel) carrier->setPosition(wheel->position());
    const auto dt = static_cast<float>(engine().deltaTime());
    steer(suspensionFL, wheelLook_FL, dt);
    steer(suspensionFR, wheelLook_FR, dt);
}

} // namespace rr
