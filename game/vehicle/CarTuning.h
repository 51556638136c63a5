#pragma once
// The car body's physical make-up, which the game scene gives the "Character" object. Chosen with
// the car's own tuning defaults (spin impulse 30, speed caps 25 / 50 / 5 rad/s, extra gravity
// -39.81 / -100 / -11, jump impulse 6 along travel + 3 up) so that a side takes about 2 s; the
// measured speeds are in the README's section for level designers.

namespace rr::car {

/// Radius of the ball the car rolls on, world units; the car models' wheels touch the road this far
/// below the centre. At the spin cap the car rolls at 11.6 units/s along a side, as it did at 50
/// steps a second with a radius of 0.5 (finer steps lose less speed to the ramp's contact).
inline constexpr float kRadius = 0.4875f;
/// Mass in kg: the jump impulse (6, 18) gives a take-off velocity of (6, 18) units/s.
inline constexpr float kMass = 1;
/// Sliding friction of the ball; with the roads' 0.6 the contact has 1.2, so the spin grips at once.
inline constexpr float kFriction = 2;
/// Rolling resistance of the ball.
inline constexpr float kRollingFriction = 0.01f;
/// The world's own gravity is off for the car: its extra gravity is all the pull it feels.
inline constexpr bool kUseWorldGravity = false;
/// Cars from this catalogue number on carry two boost flames (model children 6 and 7), shown while boosted.
inline constexpr int kFirstCarWithBoostExtras = 4;
/// The physics step length the car's jumps were tuned at, seconds. Each step's gravity lowered the
/// launch by half a step's worth of speed there; at a finer step the jump gives up the difference
/// at take-off, so its height, length and time in the air stay as tuned under every buff.
inline constexpr float kTunedStep = 0.02f;
/// The rolling spin's angular impulse per second of rolling (30 per step at 50 steps a second);
/// the scene gives the car this times the step length as its impulse per step.
inline constexpr float kSpinImpulsePerSecond = 1500;

} // namespace rr::car
