#pragma once
// Bonus stages: authored gem patterns and the records of the placed gems.

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"

namespace rr {

struct BonusGemPattern {
    std::vector<Vec2> bonusGems;  ///< x along the side (0 to 20), y above the ramp
};

struct BonusGemsPatternGroup {
    std::vector<BonusGemPattern> bonusPatterns;
};

struct BonusGem {
    ObjectHandle obj{};  ///< the pooled gem placed for this point
    float posX = 0;
};

struct BonusFloor {
    int number = 0;
    int patternIndex = 0;
    int patternDifficulty = 0;
    std::vector<BonusGem> bonusGems;
};

} // namespace rr
