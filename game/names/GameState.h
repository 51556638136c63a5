#pragma once
// The run state of the game controller, shared with the car and the camera.

namespace rr {

enum class GameState : int {
    Ready = 0,           ///< stage built, car at its start, tap-to-play shown
    Playing = 1,         ///< the car drives; taps jump
    EndFail = 2,         ///< game-over screen
    EndSuccess = 3,      ///< end-of-stage animation
    SHOW_CLEAR_UI = 4,   ///< clear screen about to open
    WAIT_FOR_INPUT = 5,  ///< clear screen steps run
};

/// The state's name as the headless summary prints it ("Ready", "Playing", ...).
const char* gameStateName(GameState state);

} // namespace rr
