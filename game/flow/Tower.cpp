// The tower of a stage: its pieces and gems, its floors, the obstacles drawn from each floor's
// pattern, the name labels on the wall (TowerTexts.cpp), the floor advance at every corner and the
// release sweep.

#include "game/flow/Tower.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/BonusGems.h"
#include "game/flow/GameController.h"
#include "game/flow/ObjectPools.h"
#include "game/flow/TowerTexts.h"
#include "game/level/ObstacleController.h"
#include "game/level/PatternDraw.h"
#include "game/level/ReleaseSweep.h"
#include "game/level/SpareLists.h"
#include "game/level/TowerGeometry.h"
#include "game/names/Values.h"
#include "game/scenery/StaticScenery.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

// Builds a stage's tower and follows the car up it. start() makes two pieces of four sides for the
// scene; startStage() then resets the counters, and a buildPiece() call per piece turns on gems
// and fills four floors with pooled obstacles. The records in floors_ carry the drawn patterns and
// obstacle handles from building into play: enterNextFloor() picks the current one,
// leaveFloorsBehind() settles the earlier ones, and sweep() releases the current floor's
// obstacles. A revive keeps the records, so the same patterns are placed again.
constexpr Vec3 kGemLift{0, 0.75f, 0};
/// The material colour the ramps and every placed obstacle are given before the stage's theme.
constexpr Color kPlacedColor{0, 0, 0, 0};

// The object's own renderer wins; its children are searched when it has none.
MeshRenderer* rendererOf(SceneObject* o) {
    if (!o) return nullptr;
    if (auto* r = o->getComponent<MeshRenderer>()) return r;
    return o->getComponentInChildren<MeshRenderer>(true);
}

void setRendererOn(SceneObject* o, bool on) {
    if (auto* r = o ? o->getComponent<MeshRenderer>() : nullptr) r->setEnabled(on);
}

void setRendererColor(SceneObject* o, Color c) {
    if (!o) return;
    if (auto* r = o->getComponent<MeshRenderer>()) r->material().color = c;
}

} // namespace

SceneObject* Tower::makePiece(Vec3 position) {
    SceneObject* piece = engine_.instantiate(Values::towerPiece);
    if (!piece) return nullptr;
    piece->transform().setPosition(position);
    // The ramps (children 0 to 3, each through its child 0), then the corner platforms (4 to 7).
    for (int i = 0; i < 4; ++i)
        if (SceneObject* side = piece->child(i)) setRendererColor(side->child(0), kPlacedColor);
    for (int i = 4; i < 8; ++i) setRendererColor(piece->child(i), kPlacedColor);
    // Gems are appended in side order, which buildPiece() relies on when it finds a gem as 4 *
    // piece + side.
    for (int i = 0; i < 4; ++i) {
        SceneObject* side = piece->child(i);
        SceneObject* ramp = side ? side->child(0) : nullptr;
        SceneObject* gem = engine_.instantiate(Values::gem);
        if (!gem) continue;
        if (ramp) gem->transform().setPosition(ramp->transform().position() + kGemLift);
        gems_.push_back(gem->handle());
    }
    addStaticScenery(engine_, piece);
    return piece;
}

std::array<ObjectHandle, 2> Tower::start() {
    pillar_ = handleOf(engine_.findAny(Values::pillar));
    stagePatterns_ = StagePatternBuilder::BuildStagePattern();
    gems_.clear();
    gems_.reserve(8);
    // The lower piece has to be made first, so that its gems take places 0 to 3 and the upper
    // piece's take 4 to 7.
    const ObjectHandle lower = handleOf(makePiece({0, 0, 0}));
    // The object itself is switched off, not just its renderer, because buildPiece() may turn that
    // renderer on again.
    if (!gems_.empty()) engine_.resolve(gems_[0])->setActive(false);  // the lower piece's Back gem never shows
    const ObjectHandle upper = handleOf(makePiece({0, 20, 0}));
    // Gems start out unseen; buildPiece() decides for each stage which of them show.
    for (ObjectHandle h : gems_)
        if (MeshRenderer* r = rendererOf(engine_.resolve(h))) r->setEnabled(false);
    return {lower, upper};
}

void Tower::makeFinish() {
    // A finish that still exists is kept, so repeated calls do not add a second one.
    if (engine_.resolve(finish_)) return;
    SceneObject* finish = engine_.instantiate(Values::finish);
    finish_ = handleOf(finish);
    if (!finish) return;
    // The gate's frame and the pad; the portal inside the gate swirls.
    addStaticScenery(engine_, finish->childNamed("Gate"), false);
    addStaticScenery(engine_, finish->childNamed("Pad"), false);
}

SceneObject* Tower::finish() const { return engine_.resolve(finish_); }

void Tower::startStage(bool revive) {
    lastDifficulty_ = -1;
    lastRandomIndex_ = -1;
    pieceCount_ = 0;
    floorToCreate_ = 0;
    if (revive) {
        // enterNextFloor() adds 1 when the run goes on, so stepping back lands the car on the
        // floor it failed on: 5 becomes 4 here and then 5 again.
        floorNumber_ -= 1;
    } else {
        floorNumber_ = 0;
        // The obstacle lists are put aside before the records are cleared, so that
        // createObstacles() can take them again through takeSpare().
        for (Floor& f : floors_) keepSpare(obstacleListSpares_, f.Obstacles);
        floors_.clear();
        // The old records are gone: a sweep of the last run must not go on over this stage's obstacles.
        currentFloor_ = nullptr;
    }
}

void Tower::buildPiece() {
    int s = game_.game_stage;
    int p = pieceCount_;
    // A revive leaves the gems as they are, so the choice made when the run was first built is not
    // repeated.
    if (!game_.IsRevived()) {
        for (int side = 0; side < 4; ++side) {
            std::size_t index = static_cast<std::size_t>(4 * p + side);
            if (index < gems_.size())
                if (MeshRenderer* r = rendererOf(engine_.resolve(gems_[index]))) r->setEnabled(towerGemOn(s, p, side));
        }
    }
    if (SceneObject* pillar = engine_.resolve(pillar_); game_.m_isInfiniteMode && pillar) {
        Vec3 scale = pillar->transform().localScale();
        // The pillar grows with the tower in steps of 20, the height of a piece: piece 0 gives 40
        // and piece 1 gives 60, one piece's height beyond the one being built.
        pillar->transform().setLocalScale({scale.x, static_cast<float>((p + 2) * 20), scale.z});
    }
    if (game_.isBonusStage())
        bonus_.buildPiece(pieceCount_, game_.m_isTestingLevel);
    else if (s >= 0)
        createObstacles();
    // Counted last, because the gems, the pillar and createObstacles() use the number of the piece
    // being built, starting at 0.
    pieceCount_ += 1;
}

void Tower::createObstacles() {
    const bool revived = game_.IsRevived();
    int p = pieceCount_;
    pools_.startPlacing();  // nothing is released while the obstacles of these floors are placed
    for (int side = 0; side < 4; ++side) {
        // Floor numbers run on across pieces: piece 0 makes floors 1 to 4 and piece 1 makes 5 to
        // 8. Floor n has its record at index n - 1, so records must be added in this order without
        // gaps.
        floorToCreate_ += 1;
        int n = floorToCreate_;
        // After a failure on floor 5, startStage() has set floorNumber_ to 4, so floors 1 to 4 are
        // skipped and 5 to 8 are filled again.
        if (revived && n <= floorNumber_) {
            // Passed floors stay empty: their old records would name pooled objects placed anew.
            if (n - 1 < static_cast<int>(floors_.size())) floors_[static_cast<std::size_t>(n - 1)].Obstacles.clear();
            continue;
        }

        int d = difficultyGroup();
        int k = randomIndex(d);

        Floor* floor = nullptr;
        Floor fresh;
        // A recorded floor takes back its old group and index in place of the values just drawn,
        // so the player meets the same pattern after a revive. Its old handles are dropped before
        // new obstacles are added.
        if (revived && n - 1 < static_cast<int>(floors_.size())) {
            floor = &floors_[static_cast<std::size_t>(n - 1)];
            d = floor->patternDifficulty;
            k = floor->patternIndex;
            floor->Obstacles.clear();
        } else {
            fresh.number = n;
            fresh.patternDifficulty = d;
            fresh.patternIndex = k;
            fresh.Obstacles = takeSpare(obstacleListSpares_);
            floor = &fresh;
        }

        const auto& groups = game_.m_obstaclePatternGroups;
        const std::vector<Vec2>* points = nullptr;
        // Gives null for a group or index outside the tables, negative numbers included, so
        // callers can pass drawn or configured values unchecked.
        auto patternAt = [&](int group, int index) -> const std::vector<Vec2>* {
            if (group < 0 || group >= static_cast<int>(groups.size())) return nullptr;
            const auto& patterns = groups[static_cast<std::size_t>(group)].ObstaclePatterns;
            if (index < 0 || index >= static_cast<int>(patterns.size())) return nullptr;
            return &patterns[static_cast<std::size_t>(index)].Obstacles;
        };
        if (!game_.m_isTestingLevel) {
            points = patternAt(d, k);
        } else if (game_.m_isTestingCertainLevel) {
            // The chosen pattern is copied into the test pattern; if the group or index does not
            // exist, the test pattern keeps its former content and is used as it is.
            if (const auto* test = patternAt(game_.m_testingLevelDifficulty, game_.m_testingLevelIndex))
                game_.m_obstaclePatternTest = *test;
            floor->patternIndex = game_.m_testingLevelIndex;
            points = &game_.m_obstaclePatternTest;
        } else {
            points = &game_.m_obstaclePatternTest;
        }
        // A floor without a pattern gets no obstacles but still gets its record, which keeps the
        // later floors at their index.
        if (!points) engine_.log().write("GAME", "floor " + std::to_string(n) + ": no obstacle pattern " +
                                                     std::to_string(k) + " in group " + std::to_string(d));

        if (points)
            for (Vec2 point : *points) placeObstacle(*floor, point, side, p);

        // The new record is moved into floors_ after its obstacles are placed, since
        // placeObstacle() fills it through the floor pointer. Name labels go with new floors of a
        // first run; a revive does not place them again.
        if (floor == &fresh) {
            floors_.push_back(std::move(fresh));
            if (!revived) placeTowerTexts(engine_, pools_, side, p);
        }
    }
}

void Tower::placeObstacle(Floor& floor, Vec2 point, int side, int piece) {
    // When the pool gives nothing, this point is left out and the floor's other obstacles are
    // still placed.
    SceneObject* o = pools_.takeObstacle();
    if (!o) return;
    floor.Obstacles.push_back(Obstacle{o->handle(), point.x, false});

    ObstaclePlacement place = obstaclePlacement(side, piece, point);
    o->transform().setPosition(place.position);
    o->transform().setEulerAngles(place.euler);
    if (auto* body = o->getComponent<RigidBody>()) body->setFreezePosition(place.lock);
    if (auto* pop = o->getComponent<ObstacleController>()) {
        pop->m_section = static_cast<Section>(side);
        pop->car = game_.m_character;
    }
    if (auto* main = o->getComponent<MeshRenderer>()) main->material().color = kPlacedColor;
    // The obstacle is activated once its place, lock, section and car are set, so it does not wake
    // with values from its previous use.
    o->setActive(true);
    if (CharacterControl* c = game_.car()) c->obstacleObject.push_back(o->handle());

    int variant = obstacleVariant(point.y);
    // A variant of 0 or more hides the obstacle's own mesh and shows the child of that number; a
    // negative one keeps the obstacle's own mesh.
    if (variant >= 0) {
        setRendererOn(o, false);
        setRendererOn(o->child(variant), true);
    }
}

int Tower::savedStage() const {
    KeyValueStore* s = engine_.service<KeyValueStore>();
    return s ? s->getInt(Values::stage) : 0;
}

int Tower::difficultyGroup() {
    if (game_.m_isTestingLevel) return 0;
    // A normal stage looks its group up by saved stage and floor number, while infinite mode goes
    // by the floor number alone. Test levels use group 0.
    if (!game_.m_isInfiniteMode) return stageGroupOf(stagePatterns_, savedStage(), floorToCreate_);
    engine_.log().write("GAME", "이곳 들어옴?");
    return infiniteDifficulty(floorToCreate_);
}

int Tower::randomIndex(int group) {
    if (game_.m_isTestingLevel) return 0;
    const int count = patternCount(game_.m_obstaclePatternGroups, group, &ObstaclePatternGroup::ObstaclePatterns);
    // The previous draw's group and index go along with the request; startStage() sets both to -1,
    // which is no valid entry, so a stage begins without a previous draw.
    return drawAndRemember(engine_.random(), count, group, lastDifficulty_, lastRandomIndex_);
}

const Floor* Tower::enterNextFloor() {
    floorNumber_ += 1;
    // Cleared before the search, so a floor without a record leaves it null and sweep() does
    // nothing. A bonus stage is such a case, as createObstacles() is not run for it.
    currentFloor_ = nullptr;
    for (Floor& f : floors_)
        if (f.number == floorNumber_) {
            currentFloor_ = &f;
            break;
        }
    return currentFloor_;
}

void Tower::leaveFloorsBehind() {
    sweepPosition_ = 0;
    // The floors the car has left behind stop moving, so a run's frames stay as light as its first.
    for (Floor& f : floors_) {
        // This relies on enterNextFloor() having already counted the new floor: at floorNumber_ 3,
        // floors 1 and 2 are settled and floor 3 stays live. Called earlier, it would miss floor
        // 2.
        if (f.number >= floorNumber_) continue;
        for (const Obstacle& o : f.Obstacles)
            if (SceneObject* obstacle = engine_.resolve(o.gameObject))
                if (auto* pop = obstacle->getComponent<ObstacleController>()) pop->Settle();
    }
}

void Tower::sweep(AudioSource* pop) {
    if (!currentFloor_) return;
    // sweepPosition_ carries the sweep's progress from frame to frame, and leaveFloorsBehind()
    // sets it back to 0 for the next floor. An obstacle it reaches is told to pop out, with the
    // sound if one was given.
    sweepFloor(*currentFloor_, sweepPosition_, kSweepEnd, engine_.perFrame(kSweepStep), [&](Obstacle& o) {
        SceneObject* obstacle = engine_.resolve(o.gameObject);
        if (auto* controller = obstacle ? obstacle->getComponent<ObstacleController>() : nullptr) controller->PopStart();
        if (pop) pop->play();
    });
}

bool Tower::onLastFloor() const { return isStagesLastFloor(stagePatterns_, savedStage(), floorNumber_); }

} // namespace rr
