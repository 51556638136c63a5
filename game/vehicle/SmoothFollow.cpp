#include "game/vehicle/SmoothFollow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/vehicle/CarRun.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/PathSides.h"

namespace rr {

namespace {

// The camera's heading at the start of each side: Back, Right, Forward, Left.
constexpr std::array<float, 4> kSideHeading = {0, 270, 180, 90};
constexpr float kCornerZone = 4;      // units before the corner where the big swing happens
constexpr float kTurnBeforeCorner = 20;
constexpr float kFullTurn = 90;

/// current moved towards target along the shorter way around, by the fraction t (0..1).
float lerpAngle(float current, float target, float t) {
    float delta = std::fmod(target - current + 180.0f, 360.0f);
    if (delta < 0) delta += 360.0f;
    return current + (delta - 180.0f) * clamp01(t);
}

} // namespace

FollowAim followAim(Section s, float d) {
    const float base = kSideHeading[static_cast<std::size_t>(s) & 3];
    FollowAim aim;
    aim.travel = path::travel(s);
    aim.nearCorner = d <= kCornerZone;
    if (!aim.nearCorner) {
        const float e = (tower::kLineSideLength - kCornerZone - (d - kCornerZone)) / (tower::kLineSideLength - kCornerZone);
        aim.yaw = lerpf(base, base - kTurnBeforeCorner, e);
    } else {
        const float f = (kCornerZone - d) / kCornerZone;
        aim.yaw = lerpf(base - kTurnBeforeCorner, base - kFullTurn, f);
    }
    return aim;
}

void SmoothFollow::InitializeCamera() {
    const CarRun* game = car() ? car()->run() : nullptr;
    if (!(game && game->IsRevived())) {
        transform().setPosition(kStartPosition);
        transform().setEulerAngles(kStartEuler);
    }
    lookAtOffsetFactor_ = 0;
    started_ = false;
}

CharacterControl* SmoothFollow::car() {
    if (carOf_ != target) {
        carOf_ = target;
        car_ = target ? target->object().getComponent<CharacterControl>() : nullptr;
    }
    return car_;
}

void SmoothFollow::onUpdate() {
    CharacterControl* c = car();
    if (!c) return;

    Section s = c->m_section;
    if (!started_) {
        if (c->m_section == c->startSection())
            started_ = true;
        else
            s = c->startSection();  // waiting before the first corner: as if already on the start side
    }

    const float d = c->remainingDistance();
    const FollowAim aim = followAim(s, d);
    wantedYaw_ = aim.yaw + wantedRotationAngleOffset;
    if (!aim.nearCorner) {
        // Grows while below its maximum; held at the maximum so sums of 0.05 cannot overshoot it.
        if (lookAtOffsetFactor_ < kLookAtOffsetFactorMax && started_)
            lookAtOffsetFactor_ = std::min(lookAtOffsetFactor_ + engine().perFrame(kLookAtOffsetFactorDamping), kLookAtOffsetFactorMax);
    } else {
        lookAtOffsetFactor_ = d;
    }
    const Vec3 lookOffset = aim.travel * lookAtOffsetFactor_ + Vec3{0, kLookAtOffsetUp, 0};

    const float dt = static_cast<float>(engine().deltaTime());
    const Vec3 carPosition = target->position();
    const Vec3 now = transform().position();
    const float yaw = lerpAngle(transform().eulerAngles().y, wantedYaw_, rotationDamping * dt);
    const float y = lerpf(now.y, carPosition.y + height, heightDamping * dt);

    const Vec3 lookAt = carPosition + lookOffset;
    const Vec3 back = fromAxisAngle({0, 1, 0}, yaw) * Vec3{0, 0, 1} * distance;
    const Vec3 p = lookAt - back;
    transform().setPosition({p.x, y, p.z});
    transform().lookAt(lookAt);
}

} // namespace rr
