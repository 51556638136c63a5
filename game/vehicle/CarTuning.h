#pragma once
// The car body's physical make-up, which the game scene gives the "Character" object. Chosen with
// the car's own tuning defaults (spin impulse 30, speed caps 25 / 50 / 5 rad/s, extra gravity
// -39.81 / -100 / -11, jump impulse 6 along travel + 3 up) so that a side takes about 2 s; the
// measured speeds are in the README's section for level designers.

namespace rr::car {

/// Radius of the ball the car rolls on, world units; the car models' wheels touch the road this far below the centre.
inline constexpr float kRadius = 0.5f;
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

} // namespace rr::car
