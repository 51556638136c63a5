#pragma once
// Keeps a car model's visible suspension attached to its wheels: the two ends of each strut aimed
// at each other, stretching parts aimed the same way and scaled along their z axis to span their
// ends, the wheel carriers on the wheels, and the front carriers turned smoothly towards their
// steering targets. Purely visual: nothing here touches the physics.

#include <array>

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace rr {

class Transform;

class BuggySuspension : public Behaviour {
private:
    Vec3 steerVector_{};   // scratch: the last horizontal steering vector
    Quat steerRotation_{};     // scratch: the last wanted steering rotation
    float steerRate_ = 20;  // steering ease rate per second

public:
    Transform* suspensionFL = nullptr;
    Transform* suspensionFR = nullptr;
    Transform* wheelFL = nullptr;
    Transform* wheelFR = nullptr;
    Transform* suspensionBL = nullptr;
    Transform* suspensionBR = nullptr;
    Transform* wheelBL = nullptr;
    Transform* wheelBR = nullptr;
    Transform* wheelLook_FL = nullptr;
    Transform* wheelLook_FR = nullptr;

    Transform* sus1A_BL = nullptr;
    Transform* sus2A_BL = nullptr;
    Transform* sus1A_BR = nullptr;
    Transform* sus2A_BR = nullptr;
    Transform* sus1A_FL = nullptr;
    Transform* sus2A_FL = nullptr;
    Transform* sus1A_FR = nullptr;
    Transform* sus2A_FR = nullptr;

    Transform* scale1A_FR = nullptr;
    Transform* scale2A_FR = nullptr;
    Transform* scale1B_FR = nullptr;
    Transform* scale2B_FR = nullptr;
    Transform* scale1C_FR = nullptr;
    Transform* scale2C_FR = nullptr;
    Transform* scale1D_FR = nullptr;
    Transform* scale2D_FR = nullptr;

    Transform* scale1A_FL = nullptr;
    Transform* scale2A_FL = nullptr;
    Transform* scale1B_FL = nullptr;
    Transform* scale2B_FL = nullptr;
    Transform* scale1C_FL = nullptr;
    Transform* scale2C_FL = nullptr;
    Transform* scale1D_FL = nullptr;
    Transform* scale2D_FL = nullptr;

    Transform* scale1A_BR = nullptr;
    Transform* scale2A_BR = nullptr;
    Transform* scale1B_BR = nullptr;
    Transform* scale2B_BR = nullptr;
    Transform* scale1C_BR = nullptr;
    Transform* scale2C_BR = nullptr;
    Transform* scale1D_BR = nullptr;
    Transform* scale2D_BR = nullptr;

    Transform* scale1A_BL = nullptr;
    Transform* scale2A_BL = nullptr;
    Transform* scale1B_BL = nullptr;
    Transform* scale2B_BL = nullptr;
    Transform* scale1C_BL = nullptr;
    Transform* scale2C_BL = nullptr;
    Transform* scale1D_BL = nullptr;
    Transform* scale2D_BL = nullptr;

private:
    float restLength1_ = 0, restLength2_ = 0, restLength3_ = 0, restLength4_ = 0;
    float restLength5_ = 0, restLength6_ = 0, restLength7_ = 0, restLength8_ = 0;
    float restLength9_ = 0, restLength10_ = 0, restLength11_ = 0, restLength12_ = 0;
    float restLength13_ = 0, restLength14_ = 0, restLength15_ = 0, restLength16_ = 0;

public:
    static constexpr int kStretchCount = 16;

    /// Rest length of every stretching part: the distance between its two ends now.
    void onStart() override;
    /// Stretches each part to span its two ends.
    void onPhysicsStep() override;
    /// Aims the pairs, moves the carriers onto the wheels and eases the front carriers' steering.
    void onLateUpdate() override;

    /// Rest length of stretching part n (1 to 16: rear left A to D, rear right, front left, front right).
    float restLength(int n) const;

private:
    struct Pair {
        Transform* BuggySuspension::*first;
        Transform* BuggySuspension::*second;
    };
    static const std::array<Pair, kStretchCount>& stretchParts();
    static const std::array<Pair, 20>& aimOrder();
    static const std::array<float BuggySuspension::*, kStretchCount>& restLengths();
    void steer(Transform* carrier, Transform* target, float dt);
};

} // namespace rr
