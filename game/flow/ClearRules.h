#pragma once
// Rules of the stage clear that need no scene: which stages log their day event, which stage
// follows a cleared one, and the most gems a stage can pay.

#include <vector>

#include "game/level/BonusFloor.h"
#include "game/level/StagePatternBuilder.h"

namespace rr {

/// The day event ("D1_24") of a cleared stage is logged for every stage up to 19, then for ever
/// fewer: even stages to 39, every third to 69, fourth to 109, fifth to 159, tenth from 160.
bool sampledStageEvent(int stage);

/// The saved stage after clearing the one shown as shownStage: always the next one, past the
/// table's end too (a stage past it plays the last row's groups, StagePatternBuilder::rowForStage).
int stageAfterClear(int shownStage);

/// The most gems one run of any stage of the table can collect: the tower gems of a normal stage,
/// or on a bonus stage the largest gem pattern of each floor's group.
int mostGemsOfAStage(const std::vector<StageRow>& table, const std::vector<BonusGemsPatternGroup>& bonusGroups);

} // namespace rr
