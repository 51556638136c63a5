#pragma once
// The car the player sees, on the parent of the car models (one child per car index): shows the
// equipped model, keeps it on the physics body, faces it along the side and pitches it to the ramp,
// spins its wheels and flips it over and over while the car is in the air. Nothing here touches
// the physics.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class CharacterControl;

class CarController : public Behaviour {
public:
    SceneObject* target = nullptr;  ///< scene: the car body ("Character" if unset)

    /// Degrees the ramps pitch the car up (they rise 5 over 20 units).
    static constexpr float kPitch = 14;
    /// Degrees the wheels turn about their axles per 60 Hz frame (scaled to the frame's time).
    static constexpr float kWheelSpin = 40;
    /// Degrees the model rolls per 60 Hz frame in the air (scaled to the frame's time).
    static constexpr float kFlipStep = -20;

    /// Scene start, first phase: 60 frames per second, only the equipped model shown.
    void onWake() override;
    /// Scene start, second phase: finds the car body (and through it the run).
    void onStart() override;
    /// Wheel spin, the model's heading by run state, and the model onto the body.
    void onUpdate() override;

    /// Restarts the in-air flip; called on every jump.
    void flipTheCar();
    /// Stops the flip; the model keeps its rotation (called on a crash).
    void stopFlip();
    /// The equipped model (the child at the saved car index), or null.
    SceneObject* model() const;
    /// Yaw (degrees) that faces a model along side s: 0, -90, -180, -270.
    static float sideYaw(int section);

private:
    CharacterControl* car_ = nullptr;

    Routine flipCoroutine();
    int carIndex() const;
};

} // namespace rr
