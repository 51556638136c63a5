/*
 * Plain arithmetic on stage numbers and pattern tables, with no state kept between calls. Stage
 * numbers are thinned out for logging, moved on after a clear, and summed up into the highest gem
 * count that a row of the table can give.
 */
#include "game/flow/ClearRules.h"

#include <algorithm>
#include <limits>

#include "game/level/TowerGeometry.h"
#include "game/names/Stages.h"

namespace rr {

bool sampledStageEvent(int stage) {
    if (stage <= 19) return true;
    if (stage <= 39) return stage % 2 == 0;
    if (stage <= 69) return stage % 3 == 0;
    if (stage <= 109) return stage % 4 == 0;
    if (stage <= 159) return stage % 5 == 0;
    return stage % 10 == 0;
}

int stageAfterClear(int shownStage) {
    // A negative number restarts at stage 0, and the largest int stays as it is, because adding 1
    // would overflow.
    if (shownStage < 0) return 0;
    return shownStage == std::numeric_limits<int>::max() ? shownStage : shownStage + 1;
}

int mostGemsOfAStage(const std::vector<StageRow>& table, const std::vector<BonusGemsPatternGroup>& bonusGroups) {
    int most = 0;
    const int rows = static_cast<int>(table.size());
    for (int stage = 0; stage < rows; ++stage) {
        // Row 0 is judged by the rules of stage 1, but its groups still come from row 0.
        const int shown = stage == 0 ? 1 : stage;
        int gems = 0;
        if (isBonusStage(shown)) {
            for (int group : table[static_cast<std::size_t>(stage)]) {
                // A group number outside the table adds no gems.
                if (group < 0 || group >= static_cast<int>(bonusGroups.size())) continue;
                std::size_t largest = 0;
                for (const BonusGemPattern& p : bonusGroups[static_cast<std::size_t>(group)].bonusPatterns)
                    largest = std::max(largest, p.bonusGems.size());
                gems += static_cast<int>(largest);
            }
        } else {
            // The lower piece's Back gem never shows.
            for (int piece = 0; piece < 2; ++piece)
                for (int side = 0; side < 4; ++side)
                    if ((piece != 0 || side != 0) && towerGemOn(shown, piece, side)) ++gems;
        }
        most = std::max(most, gems);
    }
    return most;
}

} // namespace rr
