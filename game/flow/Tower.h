#pragma once
// The tower of a stage: the two tower pieces with their gems, the floors and the obstacles drawn
// from each floor's pattern, the name labels on the wall (TowerTexts.h), the floor the car is on
// and the release sweep over its obstacles. Bonus stages build their floors through BonusGems.

#include <array>
#include <deque>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "game/level/Floor.h"
#include "game/level/StagePatternBuilder.h"

namespace rr {

class AudioSource;
class BonusGems;
class Engine;
class GameController;
class ObjectPools;

class Tower {
public:
    static constexpr float kSweepEnd = 20;       ///< release sweep position where a floor is done
    static constexpr float kSweepStep = 0.55f;   ///< sweep advance per 60 Hz frame

    /// Reads the run's stage, revive, modes and test pattern from `game`; places from `pools`.
    Tower(Engine& engine, ObjectPools& pools, BonusGems& bonus, GameController& game)
        : engine_(engine), pools_(pools), bonus_(bonus), game_(game) {}

    /// Scene start: the pillar found, the stage table, then the lower and the upper tower piece, each
    /// with its four gems (renderers off; the lower piece's Back gem never shows). Returns the two pieces.
    std::array<ObjectHandle, 2> start();
    /// Level setup of a stage with an end: the finish gate, made the first time (kept after).
    void makeFinish();
    /// Level setup: pattern draws forgotten, pieces built from the first again. A revive goes on from
    /// the floor before the car's (the old records stay); otherwise the records go to the spares.
    void startStage(bool revive);
    /// Builds the next tower piece: its gems shown by the stage's rule (not on a revive), the
    /// endless pillar raised, and its four floors' obstacles and labels (or bonus gems).
    void buildPiece();
    /// The car entered the next floor: its record, or null when it has none.
    const Floor* enterNextFloor();
    /// Restarts the release sweep and settles the obstacles of the floors the car has left behind.
    void leaveFloorsBehind();
    /// One step of the release sweep over the car's floor; `pop` plays at each release (may be null).
    void sweep(AudioSource* pop);

    /// True when the car is on the stage's last floor (8).
    bool onLastFloor() const;
    /// The floor the car is on (1 to 8; 0 before the first corner).
    int floorNumber() const { return floorNumber_; }
    const std::deque<Floor>& floors() const { return floors_; }
    const std::vector<ObjectHandle>& gems() const { return gems_; }
    const std::vector<StageRow>& stagePatterns() const { return stagePatterns_; }
    /// The finish gate, or null before the first stage with an end (or once it has gone).
    SceneObject* finish() const;
    ObjectHandle pillar() const { return pillar_; }
    /// The car's floor record, or null.
    const Floor* currentFloor() const { return currentFloor_; }
    float sweepPosition() const { return sweepPosition_; }

private:
    template <class>
    friend struct PrivateAccess;  // checks from outside (engine/base/PrivateAccess.h)

    SceneObject* makePiece(Vec3 position);
    void createObstacles();
    int difficultyGroup();
    int randomIndex(int group);
    void placeObstacle(Floor& floor, Vec2 point, int side, int piece);
    int savedStage() const;

    Engine& engine_;
    ObjectPools& pools_;
    BonusGems& bonus_;
    GameController& game_;
    ObjectHandle pillar_{};
    ObjectHandle finish_{};
    std::vector<ObjectHandle> gems_;  ///< the eight tower gems; side s of piece p at 4p + s
    std::vector<StageRow> stagePatterns_;
    // A deque keeps currentFloor_ valid while the endless tower appends floors.
    std::deque<Floor> floors_;
    std::vector<std::vector<Obstacle>> obstacleListSpares_;  ///< obstacle lists kept for the next stage
    int pieceCount_ = 0, floorToCreate_ = 0, floorNumber_ = 0;
    int lastDifficulty_ = -1, lastRandomIndex_ = -1;
    Floor* currentFloor_ = nullptr;
    float sweepPosition_ = kSweepEnd;
};

} // namespace rr
