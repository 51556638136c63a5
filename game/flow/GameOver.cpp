// Game over, revive and restart. Filled in with the game-over screen.

#include "engine/core/Engine.h"
#include "game/flow/GameController.h"
#include "game/flow/RunStats.h"

namespace rr {

// The run ends here; the game-over panel, its sound and its routine follow with the game-over screen.
void GameController::GameEndFail() {
    const bool ending = m_gameState != GameState::EndFail;
    m_gameState = GameState::EndFail;
    if (ending)
        if (auto* stats = engine().service<RunStats>()) ++stats->runsFailed;
    publishState();
}

// Will update the cleared-percentage text and offer the restart button after its delay.
void GameController::GameOverScreenStep() {}

// Will decide on an interstitial, log the restart and run the level setup and the car's setup again.
void GameController::TapToRestartClick() {}

} // namespace rr
