#pragma once
// The follow camera on the main camera: swings around the tower with the car, a fixed distance
// behind a point just ahead of it, easing its height and yaw. Filled in with the camera work.

#include "engine/core/Behaviour.h"
#include "game/level/Section.h"

namespace rr {

class Transform;

class SmoothFollow : public Behaviour {
public:
    Transform* target = nullptr;            ///< scene: the car body (carries a CharacterControl)
    float distance = 10;                    ///< horizontal distance behind the look-at point
    float height = 5;                       ///< height above the car
    float heightDamping = 2;                ///< height easing rate, per second
    float rotationDamping = 3;              ///< yaw easing rate, per second
    float wantedRotationAngleOffset = 0;    ///< degrees added to every wanted yaw
private:
    float lookAtOffsetFactor = 0;
    static constexpr float lookAtOffsetFactorMax = 4;
    static constexpr float lookAtOffsetFactorDamping = 0.05f;
    static constexpr float lookAtOffsetUp = 3;
    Section lastSection = Section::Back;
    bool test = false;
    static constexpr float WantedRotationAngleAdjust = 20;
    bool isStarted = false;

public:
    /// Resets the camera for a new game setup (keeps its place on a revive).
    void InitializeCamera();
    void onUpdate() override;
};

} // namespace rr
