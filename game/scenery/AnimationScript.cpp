/*
 * Runs a prop's turning, floating and scaling from one named routine. onStart starts it the first
 * time and onEnable resumes it later; both check isRoutineRunning so that two copies never step
 * the same prop. The routine ends once isAnimated is off, while the timers and direction flags
 * stay in the fields and carry over to a restart.
 */
#include "game/scenery/AnimationScript.h"

#include "engine/core/Engine.h"

namespace rr {

namespace {

constexpr double kStepSeconds = 0.08;

} // namespace

void AnimationScript::onStart() {
    if (startOnEnable && !isRoutineRunning("rotationUp")) startRoutine("rotationUp", rotationUp());
}

void AnimationScript::onEnable() {
    // Deactivation stopped the routine; a started prop picks it up again.
    if (started() && startOnEnable && object().activeInHierarchy() && !isRoutineRunning("rotationUp"))
        startRoutine("rotationUp", rotationUp());
}

Routine AnimationScript::rotationUp() {
    while (isAnimated) {
        step(static_cast<float>(engine().deltaTime()));
        co_await seconds(kStepSeconds);
    }
}

void AnimationScript::step(float dt) {
    Transform& t = transform();
    if (isRotating) t.rotate(rotationAngle * (rotationSpeed * dt), Space::Self);
    if (isFloating) {
        floatTimer += dt;
        t.translate({0, 0, floatSpeed}, Space::Self);
        if (floatTimer >= floatRate) {
            goingUp = !goingUp;
            floatTimer = 0;
            floatSpeed = -floatSpeed;
        }
    }
    if (isScaling) {
        scaleTimer += dt;
        // Starting from the current scale covers only a share of the remaining distance, so the
        // change slows as it nears the target.
        t.setLocalScale(lerp(t.localScale(), scalingUp ? endScale : startScale, scaleSpeed * dt));
        if (scaleTimer >= scaleRate) {
            scaleTimer = 0;
            scalingUp = !scalingUp;
        }
    }
}

} // namespace rr
