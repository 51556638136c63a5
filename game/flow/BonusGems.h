#pragma once
// Bonus stages: floors that carry gems instead of obstacles. Each floor draws one gem pattern of
// its difficulty group and places the pattern's gems, taken from the bonus gem pool, on the
// driving line of its side; the car's floor advances at every corner.

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/level/BonusFloor.h"
#include "game/level/StagePatternBuilder.h"

namespace rr {

class Engine;

class BonusGems {
public:
    static constexpr int kPoolInitialCount = 32;

    /// `patterns`: the gem patterns by group, read at every floor built (they may change between stages).
    BonusGems(Engine& engine, const std::vector<BonusGemsPatternGroup>& patterns)
        : engine_(engine), patterns_(patterns) {}

    /// Scene start: the stage table.
    void start();
    /// Adds kPoolInitialCount inactive gems to the pool (at scene start on a bonus stage).
    void makePool();
    /// Shows every pooled gem again (renderer on) and deactivates it.
    void resetPool();
    /// Level setup: the floors are built from the first again; a revive goes on from the floor
    /// before the car's (the old records stay), otherwise the records go.
    void startStage(bool revive);
    /// Places the gems of the four floors of tower piece `piece`; `testingLevel` draws pattern 0.
    void buildPiece(int piece, bool testingLevel);
    /// The car entered the next floor; its record, or null when it has none.
    const BonusFloor* enterNextFloor();

    /// True when the car is on the stage's last floor (8).
    bool onLastFloor() const;
    /// The floor the car is on (1 to 8; 0 before the first corner).
    int currentFloor() const { return currentFloor_; }
    const std::deque<BonusFloor>& floors() const { return floors_; }
    const std::vector<ObjectHandle>& pool() const { return pool_; }
    const std::vector<StageRow>& stageTable() const { return stageTable_; }

private:
    int savedStage() const;
    /// A gem pattern index of group d that differs from the last draw when the group is the same;
    /// that memory lasts across the stages of the scene.
    int drawPatternIndex(int group, bool testingLevel);

    Engine& engine_;
    const std::vector<BonusGemsPatternGroup>& patterns_;
    std::vector<StageRow> stageTable_;
    std::deque<BonusFloor> floors_;
    std::vector<std::vector<BonusGem>> gemListSpares_;  ///< gem lists kept for the next stage
    int floorToBuild_ = 0;  ///< the last floor built
    int currentFloor_ = 0;
    int lastGroup_ = -1, lastIndex_ = -1;
    std::vector<ObjectHandle> pool_;
    std::size_t searchFrom_ = 0;  ///< the gems placed by one buildPiece are before it
};

} // namespace rr
