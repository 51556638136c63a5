// The tower of a stage: its floors, the obstacles drawn from each floor's pattern, the name labels
// on the wall (TowerTexts.cpp), the tower gems, and the floor advance at every corner.

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameController.h"
#include "game/flow/TowerTexts.h"
#include "game/level/ObstacleController.h"
#include "game/level/PatternDraw.h"
#include "game/level/SpareLists.h"
#include "game/level/TowerGeometry.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

// The object's own renderer wins; only when it has none is the first one below it taken.
MeshRenderer* rendererOf(SceneObject* o) {
    if (!o) return nullptr;
    if (auto* r = o->getComponent<MeshRenderer>()) return r;
    return o->getComponentInChildren<MeshRenderer>(true);
}

// Looks only at the object itself, unlike rendererOf, so switching an obstacle's main renderer
// never falls through to one of its children.
void setRendererOn(SceneObject* o, bool on) {
    if (auto* r = o ? o->getComponent<MeshRenderer>() : nullptr) r->setEnabled(on);
}

} // namespace

// Gems, pillar height and floors all read the number of the piece being built, so the count goes
// up only at the end. A revive leaves the gems as they stood.
void GameController::CreateTowerPiece() {
    int s = game_stage;
    int p = m_towerPieceCount;
    if (!IsRevived()) {
        for (int side = 0; side < 4; ++side) {
            // Side 2 of piece 1 is gem 4 * 1 + 2 = 6. Pieces past the end of the gem list change
            // no gem.
            std::size_t index = static_cast<std::size_t>(4 * p + side);
            if (index < m_gems.size())
                if (MeshRenderer* r = rendererOf(live(m_gems[index]))) r->setEnabled(towerGemOn(s, p, side));
        }
    }
    if (SceneObject* pillar = live(m_pillar); m_isInfiniteMode && pillar) {
        Vec3 scale = pillar->transform().localScale();
        // The height grows with the piece number: piece 0 gives 40, piece 3 gives 100.
        pillar->transform().setLocalScale({scale.x, static_cast<float>((p + 2) * 20), scale.z});
    }
    // A bonus stage is tested first, whatever its number; a negative stage that is not a bonus one
    // builds no floors, yet the piece still counts.
    if (isBonusStage())
        bonus_->buildPiece(m_towerPieceCount, m_isTestingLevel);
    else if (s >= 0)
        CreateObstacles();
    m_towerPieceCount += 1;
}

// Builds one floor for each side of the piece. A floor gets a new record, or on a revive its
// existing record is emptied and filled again with the same pattern.
void GameController::CreateObstacles() {
    int p = m_towerPieceCount;
    pools_->startPlacing();  // nothing is released while the obstacles of these floors are placed
    for (int side = 0; side < 4; ++side) {
        // Raised before use because GetDifficultyGroup reads it as well. Floor n has its record at
        // index n - 1, which the revive branches rely on.
        m_currentFloorIndexToCreate += 1;
        int n = m_currentFloorIndexToCreate;
        if (IsRevived() && n <= m_indexOfCurrentFloor) {
            // Passed floors stay empty: their old records would name pooled objects placed anew.
            if (n - 1 < static_cast<int>(m_floors.size())) m_floors[static_cast<std::size_t>(n - 1)].Obstacles.clear();
            continue;
        }

        // Drawn even for a floor that already has a record; the recorded pair then replaces the
        // draw, so a revive brings back the pattern the player saw.
        int d = GetDifficultyGroup();
        int k = GetRandomIndex(d);

        // Points at the stored record or at the local one; comparing it with the local address
        // later tells whether the floor is new.
        Floor* floor = nullptr;
        Floor fresh;
        if (IsRevived() && n - 1 < static_cast<int>(m_floors.size())) {
            floor = &m_floors[static_cast<std::size_t>(n - 1)];
            d = floor->patternDifficulty;
            k = floor->patternIndex;
            floor->Obstacles.clear();
        } else {
            fresh.number = n;
            fresh.patternDifficulty = d;
            fresh.patternIndex = k;
            fresh.Obstacles = takeSpare(m_obstacleListSpares);
            floor = &fresh;
        }

        const std::vector<Vec2>* points = nullptr;
        // Gives null for a group or index out of range, so a failed draw ends in a log line and a
        // floor without obstacles instead of a bad access.
        auto patternAt = [&](int group, int index) -> const std::vector<Vec2>* {
            if (group < 0 || group >= static_cast<int>(m_obstaclePatternGroups.size())) return nullptr;
            const auto& patterns = m_obstaclePatternGroups[static_cast<std::size_t>(group)].ObstaclePatterns;
            if (index < 0 || index >= static_cast<int>(patterns.size())) return nullptr;
            return &patterns[static_cast<std::size_t>(index)].Obstacles;
        };
        if (!m_isTestingLevel) {
            points = patternAt(d, k);
        } else if (m_isTestingCertainLevel) {
            // When the chosen test pattern does not exist, the one already held stays in use.
            if (const auto* test = patternAt(m_testingLevelDifficulty, m_testingLevelIndex)) m_obstaclePatternTest = *test;
            floor->patternIndex = m_testingLevelIndex;
            points = &m_obstaclePatternTest;
        } else {
            points = &m_obstaclePatternTest;
        }
        if (!points) engine().log().write("GAME", "floor " + std::to_string(n) + ": no obstacle pattern " +
                                                      std::to_string(k) + " in group " + std::to_string(d));

        if (points)
            for (Vec2 point : *points) placeObstacle(*floor, point, side, p);

        // The new record is moved into the list only after its obstacles are in, since the pointer
        // used for placing still names the local one.
        if (floor == &fresh) {
            m_floors.push_back(std::move(fresh));
            if (!IsRevived()) placeTowerTexts(engine(), *pools_, side, p);
        }
    }
}

// With no obstacle to take from the pool the point is skipped and leaves no entry in the floor's
// record.
void GameController::placeObstacle(Floor& floor, Vec2 point, int side, int piece) {
    SceneObject* o = pools_->takeObstacle();
    if (!o) return;
    floor.Obstacles.push_back(Obstacle{o->handle(), point.x, false});

    ObstaclePlacement place = obstaclePlacement(side, piece, point);
    o->transform().setPosition(place.position);
    o->transform().setEulerAngles(place.euler);
    if (auto* body = o->getComponent<RigidBody>()) body->setFreezePosition(place.lock);
    if (auto* pop = o->getComponent<ObstacleController>()) {
        pop->m_section = static_cast<Section>(side);
        pop->car = m_character;
    }
    if (auto* main = o->getComponent<MeshRenderer>()) main->material().color = m_obstacleColor;
    // Switched on only after position, locks, section and colour are set, so it never appears with
    // those of an earlier place.
    o->setActive(true);
    if (CharacterControl* c = car()) c->obstacleObject.push_back(o->handle());

    // A negative variant keeps the main renderer; otherwise the variant is the index of the child
    // drawn in its place.
    int variant = obstacleVariant(point.y);
    if (variant >= 0) {
        setRendererOn(o, false);
        setRendererOn(o->child(variant), true);
    }
}

// Both the difficulty group and the last-floor test go by this stored stage, not by game_stage;
// without a store it is 0.
int GameController::savedStage() const {
    KeyValueStore* s = store();
    return s ? s->getInt(Values::stage) : 0;
}

int GameController::GetDifficultyGroup() {
    if (m_isTestingLevel) return 0;
    if (!m_isInfiniteMode) return stageGroupOf(m_stagePatterns, savedStage(), m_currentFloorIndexToCreate);
    engine().log().write("GAME", "이곳 들어옴?");
    return infiniteDifficulty(m_currentFloorIndexToCreate);
}

int GameController::GetRandomIndex(int difficultyGroupIndex) {
    if (m_isTestingLevel) return 0;
    const int count = patternCount(m_obstaclePatternGroups, difficultyGroupIndex, &ObstaclePatternGroup::ObstaclePatterns);
    return drawAndRemember(engine().random(), count, difficultyGroupIndex, m_lastDifficulty, m_lastRandomIndex);
}

// Moves the car's floor on by one and finds its record by number. With no record the current floor
// is null and the debug panel keeps what it showed.
void GameController::IncreaseFloor() {
    int s = game_stage;
    int difficulty = 0, index = 0;
    bool known = false;
    if (isBonusStage()) {
        if (const BonusFloor* floor = bonus_->enterNextFloor()) {
            known = true;
            difficulty = floor->patternDifficulty;
            index = floor->patternIndex;
        }
    } else if (s >= 0) {
        m_indexOfCurrentFloor += 1;
        m_currentFloor = nullptr;
        for (Floor& f : m_floors)
            if (f.number == m_indexOfCurrentFloor) {
                m_currentFloor = &f;
                break;
            }
        if (m_currentFloor) {
            known = true;
            difficulty = m_currentFloor->patternDifficulty;
            index = m_currentFloor->patternIndex;
        }
    }
    if (known) debugPanel_.showFloor(difficulty, index);
    m_obstacleAwakeTimer = 0;

    // The floors the car has left behind stop moving, so a run's frames stay as light as its first.
    for (Floor& f : m_floors) {
        // On floor 3 this settles floors 1 and 2, and on floor 4 those two again, so Settle has to
        // bear repeated calls.
        if (f.number >= m_indexOfCurrentFloor) continue;
        for (const Obstacle& o : f.Obstacles)
            if (SceneObject* obstacle = live(o.gameObject))
                if (auto* pop = obstacle->getComponent<ObstacleController>()) pop->Settle();
    }
}

bool GameController::IsLastFloor() const { return isStagesLastFloor(m_stagePatterns, savedStage(), m_indexOfCurrentFloor); }

} // namespace rr
