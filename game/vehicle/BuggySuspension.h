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

/// One wheel's corner of the rig.
struct SuspensionCorner {
    Transform* wheel = nullptr;        ///< the model's wheel
    Transform* carrier = nullptr;      ///< the wheel carrier, kept on the wheel
    Transform* strutTop = nullptr;     ///< the strut's two ends, aimed at each other
    Transform* strutBottom = nullptr;
    /// The arms A to D: each [0] is aimed at its [1] and stretched along z to span to it.
    std::array<std::array<Transform*, 2>, 4> arms{};
};

class BuggySuspension : public Behaviour {
public:
    /// Corners in the order of the model's wheels.
    enum CornerIndex : int { FrontLeft = 0, FrontRight = 1, BackLeft = 2, BackRight = 3 };
    static constexpr int kStretchCount = 16;

    std::array<SuspensionCorner, 4> corners{};  ///< scene: front left, front right, rear left, rear right
    std::array<Transform*, 2> steerTargets{};   ///< scene: what the front left and right carriers turn towards

    /// Rest length of every stretching part: the distance between its two ends now.
    void onStart() override;
    /// Stretches each part to span its two ends.
    void onPhysicsStep() override;
    /// Aims the pairs, moves the carriers onto the wheels and eases the front carriers' steering.
    void onLateUpdate() override;

    /// Rest length of stretching part n (1 to 16: rear left A to D, rear right, front left, front right).
    float restLength(int n) const;

private:
    void steer(Transform* carrier, Transform* target, float dt);

    Vec3 steerVector_{};                                // scratch: the last horizontal steering vector
    Quat steerRotation_{};                              // scratch: the last wanted steering rotation
    float steerRate_ = 20;                              // steering ease rate per second
    std::array<std::array<float, 4>, 4> restLengths_{};  // per corner, per arm
};

} // namespace rr
