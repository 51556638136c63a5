#pragma once
// A prop's own little animation, every 0.08 s while it is switched on: turning, floating back and
// forth along its local z axis, and breathing between two scales. Props that want it start it
// (`startOnEnable`); otherwise nothing starts the routine.

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace rr {

class AnimationScript : public Behaviour {
public:
    bool isAnimated = false;
    bool isRotating = false;
    bool isFloating = false;
    bool isScaling = false;
    Vec3 rotationAngle{};      ///< degrees per unit of speed
    float rotationSpeed = 0;
    float floatSpeed = 0;      ///< distance moved along local z at each step
    bool goingUp = true;
    float floatRate = 0;       ///< seconds per half cycle of floating
    float floatTimer = 0;
    Vec3 startScale{1, 1, 1};
    Vec3 endScale{1, 1, 1};
    bool scalingUp = true;
    float scaleSpeed = 0;
    float scaleRate = 0;       ///< seconds per half cycle of scaling
    float scaleTimer = 0;
    /// Scene: the prop starts its animation routine itself whenever it is enabled.
    bool startOnEnable = false;

    void onStart() override;
    void onEnable() override;

    /// The animation routine: one step every 0.08 s while isAnimated is on.
    Routine rotationUp();
    /// One step of the animation with the frame's duration dt.
    void step(float dt);
};

} // namespace rr
