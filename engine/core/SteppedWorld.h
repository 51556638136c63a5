#pragma once
// A simulation the frame loop advances in fixed steps and shows between them (the physics world).
// Steps run ahead of the frame's game time by less than one step, so each frame shows the world at
// its own time, part of the way through the last step: motion is even at any display rate.

namespace rr {

class SteppedWorld {
public:
    virtual ~SteppedWorld() = default;
    /// Advances one step of dt seconds (after every behaviour's onPhysicsStep of that step).
    virtual void step(double dt) = 0;
    /// A step passes with the world standing still (the game holds it).
    virtual void holdStill() = 0;
    /// Shows every moving body `blend` (0 to 1] of the way from its pose before the last step to its
    /// pose after it; 1 shows the poses the last step reached.
    virtual void present(double blend) = 0;
};

} // namespace rr
