// The obstacle and tower text pools: made at scene start, reset at every stage start, grown by one
// object per shortfall and never shrunk.

#include "engine/core/Engine.h"
#include "game/flow/GameController.h"
#include "game/level/ObstacleController.h"
#include "game/level/PoolTake.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

SceneObject* takeFromPool(Engine& engine, std::vector<ObjectHandle>& pool, const std::string& templateName,
                          std::size_t& searchFrom) {
    for (; searchFrom < pool.size(); ++searchFrom) {
        SceneObject* o = engine.resolve(pool[searchFrom]);
        if (o && !o->activeSelf()) {
            ++searchFrom;
            return o;
        }
    }
    SceneObject* o = engine.instantiate(templateName);
    if (!o) return nullptr;
    o->setActive(false);
    pool.push_back(o->handle());
    searchFrom = pool.size();
    return o;
}

void growPool(Engine& engine, std::vector<ObjectHandle>& pool, const std::string& templateName, int count) {
    pool.reserve(pool.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = engine.instantiate(templateName);
        if (!o) return;
        o->setActive(false);
        pool.push_back(o->handle());
    }
}

void GameController::InitializeObstaclePool() {
    m_obstaclePool.clear();
    CharacterControl* c = car();
    if (c) c->obstacleObject.clear();
    m_obstaclePool.reserve(m_obstaclePoolInitialCount);
    for (int i = 0; i < m_obstaclePoolInitialCount; ++i) {
        SceneObject* o = engine().instantiate(m_obstacleTemplate);
        if (!o) return;
        o->setActive(false);
        m_obstaclePool.push_back(o->handle());
        if (c) c->obstacleObject.push_back(o->handle());
    }
}

void GameController::ResetObstaclePool() {
    CharacterControl* c = car();
    if (c) c->obstacleObject.clear();
    for (ObjectHandle h : m_obstaclePool) {
        SceneObject* o = live(h);
        if (!o) continue;
        if (auto* pop = o->getComponent<ObstacleController>()) pop->Initialize();
        o->setActive(false);
        if (c) c->obstacleObject.push_back(h);
    }
}

SceneObject* GameController::GetObstacleFromPool() {
    return takeFromPool(engine(), m_obstaclePool, m_obstacleTemplate, m_obstacleSearchFrom);
}

void GameController::InitializeTowerTextPool() {
    growPool(engine(), m_towerTextPool, m_towerTextTemplate, m_towerTextPoolInitialCount);
}

void GameController::ResetTowerTextPool() {
    for (ObjectHandle h : m_towerTextPool)
        if (SceneObject* o = live(h)) o->setActive(false);
}

SceneObject* GameController::GetTowerTextFromPool() {
    std::size_t from = 0;  // few labels a floor: each take searches the whole pool
    return takeFromPool(engine(), m_towerTextPool, m_towerTextTemplate, from);
}

} // namespace rr
