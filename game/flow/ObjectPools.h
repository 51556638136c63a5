#pragma once
// The obstacle and tower text pools: made at scene start, reset at every stage start, grown by one
// object per shortfall and never shrunk. The car's list of obstacles follows the obstacle pool.

#include <cstddef>
#include <vector>

#include "engine/core/SceneObject.h"

namespace rr {

class CharacterControl;
class Engine;

class ObjectPools {
public:
    static constexpr int kInitialCount = 32;

    explicit ObjectPools(Engine& engine) : engine_(engine) {}

    /// A fresh obstacle pool of kInitialCount inactive obstacles; the car's list becomes the pool.
    void makeObstacles(CharacterControl* car);
    /// Every pooled obstacle back to its start and inactive; the car's list becomes the pool.
    void resetObstacles(CharacterControl* car);
    /// The next takeObstacle searches the pool from its start (before a tower piece is placed).
    void startPlacing() { obstacleSearchFrom_ = 0; }
    /// The first inactive pooled obstacle; the pool grows by one when none is free.
    SceneObject* takeObstacle();

    /// Adds kInitialCount inactive tower texts to the text pool.
    void makeTexts();
    void resetTexts();
    /// The first inactive pooled tower text; the pool grows by one when none is free.
    SceneObject* takeText();

    const std::vector<ObjectHandle>& obstacles() const { return obstacles_; }
    const std::vector<ObjectHandle>& texts() const { return texts_; }

private:
    Engine& engine_;
    std::vector<ObjectHandle> obstacles_;
    std::size_t obstacleSearchFrom_ = 0;  ///< the obstacles placed since startPlacing are before it
    std::vector<ObjectHandle> texts_;
};

} // namespace rr
