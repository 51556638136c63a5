#pragma once
// Records of the stage's floors and their placed obstacles.

#include <vector>

#include "engine/core/SceneObject.h"

namespace rr {

struct Obstacle {
    ObjectHandle gameObject{};  ///< the pooled obstacle placed for this point
    float posX = 0;             ///< the point's distance along the side; the sweep compares it
    bool released = false;      ///< told to pop out
};

struct Floor {
    int number = 0;             ///< 1 to 8 within the stage (counts on in infinite mode)
    int patternDifficulty = 0;  ///< difficulty group the pattern came from
    int patternIndex = 0;       ///< pattern within that group
    std::vector<Obstacle> Obstacles;
};

} // namespace rr
