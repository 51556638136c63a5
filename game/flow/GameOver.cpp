// Game over, revive and restart. Filled in with the game-over screen.

#include "game/flow/GameController.h"

namespace rr {

// Will end the run: EndFail, the game-over panel, the fail sound and the game-over routine.
void GameController::GameEndFail() {}

// Will update the cleared-percentage text and offer the restart button after its delay.
void GameController::GameOverScreenStep() {}

// Will decide on an interstitial, log the restart and run the level setup and the car's setup again.
void GameController::TapToRestartClick() {}

} // namespace rr
