// Bonus stages: floors that carry gems instead of obstacles. Each floor draws one gem pattern of
// its difficulty group and places the pattern's gems, taken from the bonus gem pool, on the
// driving line of its side.

#include <string>

#include "engine/core/Engine.h"
#include "game/flow/GameController.h"
#include "game/level/PatternDraw.h"
#include "game/level/PoolTake.h"
#include "game/level/SpareLists.h"
#include "game/level/TowerGeometry.h"
#include "game/vehicle/Gem.h"

namespace rr {

void GameController::initializeBonusGemPool() {
    growPool(engine(), b_bonusGemPool, bonusGemsTemplate, b_bonusGemPoolInitialCount);
}

void GameController::ResetBonusGemPool() {
    for (ObjectHandle h : b_bonusGemPool) {
        SceneObject* o = live(h);
        if (!o) continue;
        if (auto* gem = o->getComponent<Gem>()) gem->SetEnable();
        o->setActive(false);
    }
}

SceneObject* GameController::GetBonusGemFromPool() {
    return takeFromPool(engine(), b_bonusGemPool, bonusGemsTemplate, b_gemSearchFrom);
}

void GameController::CreateBonusGems() {
    b_gemSearchFrom = 0;  // nothing is released while the gems of these floors are placed
    const int p = m_towerPieceCount;
    for (int side = 0; side < 4; ++side) {
        b_currentFloorIndexToCreate += 1;
        const int n = b_currentFloorIndexToCreate;
        const int d = GetDifficultyBonus();
        const int k = GetBonusRandomIndex(d);

        BonusFloor floor;
        floor.number = n;
        floor.patternDifficulty = d;
        floor.patternIndex = k;
        floor.bonusGems = takeSpare(b_gemListSpares);

        const std::vector<Vec2>* points = nullptr;
        if (d >= 0 && d < static_cast<int>(b_bonusPatternGroups.size())) {
            const auto& patterns = b_bonusPatternGroups[static_cast<std::size_t>(d)].bonusPatterns;
            if (k >= 0 && k < static_cast<int>(patterns.size())) points = &patterns[static_cast<std::size_t>(k)].bonusGems;
        }
        if (!points)
            engine().log().write("GAME", "bonus floor " + std::to_string(n) + ": no gem pattern " + std::to_string(k) +
                                             " in group " + std::to_string(d));

        if (points) {
            for (Vec2 point : *points) {
                SceneObject* gem = GetBonusGemFromPool();
                if (!gem) break;
                gem->transform().setPosition(bonusGemPosition(side, p, point));
                gem->setActive(true);
                floor.bonusGems.push_back(BonusGem{gem->handle(), point.x});
            }
        }
        b_floors.push_back(std::move(floor));
    }
}

int GameController::GetDifficultyBonus() { return savedStageGroup(b_stagePatterns, b_currentFloorIndexToCreate); }

int GameController::GetBonusRandomIndex(int difficultyGroupIndex) {
    if (m_isTestingLevel) return 0;
    const int count = patternCount(b_bonusPatternGroups, difficultyGroupIndex, &BonusGemsPatternGroup::bonusPatterns);
    return drawAndRemember(engine().random(), count, difficultyGroupIndex, b_Difficulty, b_RandomIndex);
}

bool GameController::isLastBonusFloor() const { return isSavedStagesLastFloor(b_indexOfCurrentFloor); }

} // namespace rr
