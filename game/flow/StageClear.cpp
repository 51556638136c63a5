// The stage clear sequence: end-of-stage animation, clear screen, reward and the next stage.
// Filled in with the stage clear.

#include "engine/core/Engine.h"
#include "game/flow/GameController.h"
#include "game/flow/RunStats.h"

namespace rr {

void GameController::GameEndSuccess() {
    if (m_gameState == GameState::EndSuccess) return;
    m_gameState = GameState::EndSuccess;
    if (auto* stats = engine().service<RunStats>()) ++stats->stagesCleared;
    publishState();
}

// Will open the clear panel with the stage texts and the success sound.
void GameController::ShowClearDialogs() {}

// Will put the finish animation's objects back to their start values and CLEAR_END to INIT.
void GameController::objectResetOption() {}

// Will run one step of the end-of-stage animation by CLEAR_END.
void GameController::ClearEndSequenceStep() {}

// Will run one step of the clear screen by CLEAR_UI_STATUS.
void GameController::ClearScreenStep() {}

} // namespace rr
