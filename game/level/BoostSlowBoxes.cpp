// Boost and slow boxes on the Back and Forward sides of the lower piece. Filled in with the boxes.

#include "game/flow/GameController.h"

namespace rr {

// Will make the two boost boxes from boostBoxTemplate into boostBoxList.
void GameController::CreateBoostBox() {}

// Will make the two slow boxes from slowBoxTemplate into slowBoxList.
void GameController::CreateSlowBox() {}

// Will place both box spots at random and show a boost or a slow box at each.
void GameController::InitBoostAndSlow() {}

} // namespace rr
