// The obstacle and tower text pools: made at scene start, reset at every stage start, grown by one
// object per shortfall and never shrunk.

#include "game/flow/ObjectPools.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/level/ObstacleController.h"
#include "game/level/PoolTake.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

const std::string kObstacleTemplate{Values::obstacle};
const std::string kTowerTextTemplate{"TowerText"};

} // namespace

// Returns the first inactive object at or after searchFrom, skipping handles that no longer
// resolve. With objects 0 to 2 active and searchFrom at 0, it returns object 3 and leaves
// searchFrom at 4. Objects freed behind searchFrom are not found until the caller sets it back.
SceneObject* takeFromPool(Engine& engine, std::vector<ObjectHandle>& pool, const std::string& templateName,
                          std::size_t& searchFrom) {
    for (; searchFrom < pool.size(); ++searchFrom) {
        SceneObject* o = engine.resolve(pool[searchFrom]);
        if (o && !o->activeSelf()) {
            // Moves past the object taken, so the next take cannot return it even if it is still
            // inactive.
            ++searchFrom;
            return o;
        }
    }
    // Nothing was free. The new object joins the pool inactive, like a reused one, so the caller
    // activates it in both cases. A failed instantiate returns null and leaves the pool unchanged.
    SceneObject* o = engine.instantiate(templateName);
    if (!o) return nullptr;
    o->setActive(false);
    pool.push_back(o->handle());
    searchFrom = pool.size();
    return o;
}

// Appends to what the pool already holds and stops at the first failed instantiate, keeping those
// made so far. The count must not be negative, as it is cast to an unsigned size.
void growPool(Engine& engine, std::vector<ObjectHandle>& pool, const std::string& templateName, int count) {
    pool.reserve(pool.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = engine.instantiate(templateName);
        if (!o) return;
        o->setActive(false);
        pool.push_back(o->handle());
    }
}

void ObjectPools::makeObstacles(CharacterControl* car) {
    obstacles_.clear();
    if (car) car->obstacleObject.clear();
    obstacles_.reserve(kInitialCount);
    for (int i = 0; i < kInitialCount; ++i) {
        SceneObject* o = engine_.instantiate(kObstacleTemplate);
        if (!o) return;
        o->setActive(false);
        obstacles_.push_back(o->handle());
        if (car) car->obstacleObject.push_back(o->handle());
    }
}

// Rebuilds the car's list from the whole pool, because takeFromPool adds a new object to the pool
// alone. Handles that no longer resolve stay in the pool but are left out of the car's list.
void ObjectPools::resetObstacles(CharacterControl* car) {
    if (car) car->obstacleObject.clear();
    for (ObjectHandle h : obstacles_) {
        SceneObject* o = engine_.resolve(h);
        if (!o) continue;
        if (auto* pop = o->getComponent<ObstacleController>()) pop->Initialize();
        o->setActive(false);
        if (car) car->obstacleObject.push_back(h);
    }
}

// Successive takes share one search position, so placing many obstacles does not rescan the pool
// from its start each time.
SceneObject* ObjectPools::takeObstacle() { return takeFromPool(engine_, obstacles_, kObstacleTemplate, obstacleSearchFrom_); }

void ObjectPools::makeTexts() { growPool(engine_, texts_, kTowerTextTemplate, kInitialCount); }

void ObjectPools::resetTexts() {
    for (ObjectHandle h : texts_)
        if (SceneObject* o = engine_.resolve(h)) o->setActive(false);
}

// As each search starts at 0, a text must be activated before the next take, or the same one is
// returned again.
SceneObject* ObjectPools::takeText() {
    std::size_t from = 0;  // few labels a floor: each take searches the whole pool
    return takeFromPool(engine_, texts_, kTowerTextTemplate, from);
}

} // namespace rr
