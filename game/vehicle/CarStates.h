#pragma once
// The car's jump and speed-buff states.

namespace rr {

enum class JumpState : int { Ground = 0, FirstJumping = 1, SecondJumping = 2 };
enum class DebuffState : int { NONE = 0, SLOW_DEBUFFED = 1, BOOST = 2 };
/// Mirror of DebuffState, always written together with it.
enum class CornerState : int { NONE_BUFF = 0, BOOST_BUFF = 1, SLOW_BUFF = 2 };

} // namespace rr
