// Bonus stages: floors that carry gems instead of obstacles. Filled in with the bonus stages.

#include "game/flow/GameController.h"

namespace rr {

// Will make the 32 pooled bonus gems from bonusGemsTemplate, each inactive.
void GameController::initializeBonusGemPool() {}

// Will switch every pooled bonus gem's renderer on again and deactivate it.
void GameController::ResetBonusGemPool() {}

// Will place the four bonus floors' gems of piece m_towerPieceCount from b_bonusPatternGroups.
void GameController::CreateBonusGems() {}

// Will be true when b_indexOfCurrentFloor equals the row length of the bonus stage table.
bool GameController::isLastBonusFloor() const { return false; }

} // namespace rr
