// The main-screen chance button and the ad-free countdown. Filled in with the ad-free reward.

#include "game/flow/GameController.h"

namespace rr {

// Will draw the minutes the chance button offers (1, 3 or 5) and show it with its text.
void GameController::chanceSetup() {}

// Will count the ad-free period down once a second and end it at buffEndTime.
Routine GameController::timeScheduler() { co_return; }

} // namespace rr
