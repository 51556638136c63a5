/*
 * Maps each run state to fixed text; a number cast to the enum without matching an enumerator
 * falls through to "Unknown".
 */
#include "game/names/GameState.h"

namespace rr {

const char* gameStateName(GameState state) {
    switch (state) {
    case GameState::Ready: return "Ready";
    case GameState::Playing: return "Playing";
    case GameState::EndFail: return "EndFail";
    case GameState::EndSuccess: return "EndSuccess";
    case GameState::SHOW_CLEAR_UI: return "SHOW_CLEAR_UI";
    case GameState::WAIT_FOR_INPUT: return "WAIT_FOR_INPUT";
    }
    return "Unknown";
}

} // namespace rr
