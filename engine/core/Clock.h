#pragma once
#include <cstdint>

namespace rr {

/// Game time as the frame loop sees it. Everything reads time from here, never from the wall clock.
struct Clock {
    double time = 0.0;            ///< seconds of game time at the start of this frame
    double frameDelta = 0.0;      ///< elapsed time of this frame, seconds
    double fixedStep = 1.0 / 120.0;  ///< physics step length, seconds
    double physicsTime = 0.0;     ///< game time reached by the physics steps
    /// Seconds the physics steps are ahead of the frame's time after the frame's steps: 0 up to
    /// one step. Kept on its own so that it never drifts however long a session runs.
    double physicsLead = 0.0;
    /// How far through the last physics step the frame's time lies: (0, 1], 1 at a step's end.
    double stepBlend = 1.0;
    std::uint64_t frame = 0;      ///< index of the frame being run (first frame is 1)
    std::uint64_t physicsSteps = 0;
    bool inPhysicsStep = false;

    /// Frame length that the game's per-frame amounts are given for, seconds.
    static constexpr double kReferenceFrame = 1.0 / 60.0;
    /// This frame's time in frames of kReferenceFrame: exactly 1 at 60 Hz, 0.5 at 120 Hz.
    double referenceFrames() const { return frameDelta / kReferenceFrame; }
    /// The elapsed time the current code should use: the step length inside a physics step, else the frame's.
    double deltaTime() const { return inPhysicsStep ? fixedStep : frameDelta; }
};

} // namespace rr
