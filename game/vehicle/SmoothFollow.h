#pragma once
// The follow camera on the main camera: swings around the tower with the car, a fixed distance
// behind a point just ahead of it, easing its height and yaw. Approaching a corner the wanted yaw
// turns a full 90 degrees, so the camera circles the tower once per lap.

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "game/level/Section.h"

namespace rr {

class CharacterControl;
class Transform;

/// Where the camera wants to look from, for the car on side s with d units left to its end corner.
struct FollowAim {
    float yaw = 0;        ///< wanted yaw in degrees, before the offset
    Vec3 travel;          ///< the side's travel direction
    bool nearCorner = false;  ///< d <= 4: the look-ahead shrinks with d
};
/// The wanted yaw: from the side's heading it turns 20 degrees towards the next side over
/// d = 21 to 4, then the remaining 70 degrees over d = 4 to 0.
FollowAim followAim(Section s, float d);

class SmoothFollow : public Behaviour {
public:
    Transform* target = nullptr;            ///< scene: the car body (carries a CharacterControl)
    float distance = 10;                    ///< horizontal distance behind the look-at point
    float height = 5;                       ///< height above the car
    float heightDamping = 2;                ///< height easing rate, per second
    float rotationDamping = 3;              ///< yaw easing rate, per second
    float wantedRotationAngleOffset = 0;    ///< degrees added to every wanted yaw
private:
    float lookAtOffsetFactor_ = 0;
    static constexpr float kLookAtOffsetFactorMax = 4;
    static constexpr float kLookAtOffsetFactorDamping = 0.05f;  ///< look-ahead growth per 60 Hz frame
    static constexpr float kLookAtOffsetUp = 3;
    static constexpr float kWantedRotationAngleAdjust = 20;
    bool started_ = false;

public:
    /// Start view of a new game: position and rotation of the opening shot.
    static constexpr Vec3 kStartPosition{-7.8f, 1.8f, -27.3f};
    static constexpr Vec3 kStartEuler{346.3f, 46.8f, 0};

    /// Resets the camera for a new game setup: the start view (kept on a revive), no look-ahead.
    void InitializeCamera();
    /// Eases towards the wanted yaw and height and looks at the point ahead of the car.
    void onUpdate() override;

    /// The wanted yaw of the last update, offset included (degrees).
    float WantedYaw() const { return wantedYaw_; }
    /// How far ahead of the car the camera looks (0 to 4 units).
    float LookAhead() const { return lookAtOffsetFactor_; }
    /// True once the car has reached its start side.
    bool IsStarted() const { return started_; }

private:
    CharacterControl* car();
    CharacterControl* car_ = nullptr;
    const Transform* carOf_ = nullptr;
    float wantedYaw_ = 0;
};

} // namespace rr
