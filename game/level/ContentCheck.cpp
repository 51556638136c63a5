/*
 * Loads the obstacle patterns, the bonus patterns and the colour themes in that order and stops at
 * the first error; the loaded data itself is dropped.
 */
#include "game/level/ContentCheck.h"

#include "game/level/BonusPatternFile.h"
#include "game/level/ObstaclePatternFile.h"
#include "game/scenery/ColorThemeFile.h"

namespace rr {

std::string checkGameContent() {
    if (auto load = loadObstaclePatternFile(obstaclePatternFile()); !load.ok()) return load.error;
    if (auto load = loadBonusPatternFile(bonusPatternFile()); !load.ok()) return load.error;
    if (auto load = loadColorThemeFile(colorThemeFile()); !load.ok()) return load.error;
    return {};
}

} // namespace rr
