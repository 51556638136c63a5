/*
 * Poses a suspension rig from transforms that the scene supplies. The start callback measures how
 * far apart the ends of each arm are, and the physics step divides the present distance by that
 * figure to get a z scale. The late update turns struts and arms to face their partners, then
 * places the carriers and steers the front two. The loops visit the corners in two different
 * orders, but the stored lengths are indexed by corner.
 */
#include "game/vehicle/BuggySuspension.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace rr {

namespace {

using B = BuggySuspension;

// The stretching parts are numbered rear left A to D, rear right, front left, front right.
constexpr std::array<int, 4> kStretchOrder = {B::BackLeft, B::BackRight, B::FrontLeft, B::FrontRight};
// The struts and their parts are aimed rear left, rear right, front right, front left.
constexpr std::array<int, 4> kAimOrder = {B::BackLeft, B::BackRight, B::FrontRight, B::FrontLeft};

void aimAtEachOther(Transform* a, Transform* b) {
    if (!a || !b) return;
    a->lookAt(b->position(), a->up());
    b->lookAt(a->position(), b->up());
}

} // namespace

// Part 6 gives (6 - 1) / 4 = 1, the rear right corner, and (6 - 1) % 4 = 1, its arm B. Numbers
// outside 1 to 16 give 0, as does an arm that lacked an end at start.
float B::restLength(int n) const {
    if (n < 1 || n > kStretchCount) return 0;
    const auto corner = static_cast<std::size_t>(kStretchOrder[static_cast<std::size_t>((n - 1) / 4)]);
    return restLengths_[corner][static_cast<std::size_t>((n - 1) % 4)];
}

void B::onStart() {
    for (int c : kStretchOrder) {
        const auto ci = static_cast<std::size_t>(c);
        for (std::size_t k = 0; k < 4; ++k) {
            Transform* a = corners[ci].arms[k][0];
            Transform* b = corners[ci].arms[k][1];
            restLengths_[ci][k] = a && b ? distance(a->position(), b->position()) : 0;
        }
    }
}

void B::onPhysicsStep() {
    for (int c : kStretchOrder) {
        const auto ci = static_cast<std::size_t>(c);
        for (std::size_t k = 0; k < 4; ++k) {
            Transform* a = corners[ci].arms[k][0];
            Transform* b = corners[ci].arms[k][1];
            const float rest = restLengths_[ci][k];
            // A part without both ends, or one whose ends met at rest, has nothing to span.
            if (!a || !b || rest <= 0) continue;
            // With a rest length of 0.5 and the ends now 0.6 apart, the z scale is 1.2.
            a->setLocalScale({1, 1, distance(a->position(), b->position()) / rest});
        }
    }
}

void B::steer(Transform* carrier, Transform* target, float dt) {
    if (!carrier || !target) return;
    steerVector_ = target->position() - carrier->position();
    steerVector_.y = 0;
    // The vector is negated, so the carrier looks away from its target.
    steerRotation_ = lookRotation(-steerVector_, {0, 1, 0});
    // At 1/60 s a step covers a third of the remaining turn; from 0.05 s on the clamp makes it the
    // whole turn, without overshoot.
    carrier->setRotation(slerp(carrier->rotation(), steerRotation_, clamp01(dt * steerRate_)));
}

void B::onLateUpdate() {
    for (int c : kAimOrder) {
        const SuspensionCorner& corner = corners[static_cast<std::size_t>(c)];
        aimAtEachOther(corner.strutTop, corner.strutBottom);
        for (const auto& arm : corner.arms) aimAtEachOther(arm[0], arm[1]);
    }
    // Carriers move before they are steered, because steer() measures from the carrier's position.
    for (const SuspensionCorner& corner : corners)
        if (corner.carrier && corner.wheel) corner.carrier->setPosition(corner.wheel->position());
    const auto dt = static_cast<float>(engine().deltaTime());
    steer(corners[FrontLeft].carrier, steerTargets[0], dt);
    steer(corners[FrontRight].carrier, steerTargets[1], dt);
}

} // namespace rr
