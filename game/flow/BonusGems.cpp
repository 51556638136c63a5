// Bonus stages: floors that carry gems instead of obstacles. Each floor draws one gem pattern of
// its difficulty group and places the pattern's gems, taken from the bonus gem pool, on the
// driving line of its side.

#include "game/flow/BonusGems.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/PatternDraw.h"
#include "game/level/PoolTake.h"
#include "game/level/SpareLists.h"
#include "game/level/TowerGeometry.h"
#include "game/names/Values.h"
#include "game/vehicle/Gem.h"

namespace rr {

namespace {

// The same string keys the gem balance in the key-value store; here it names the pool's template,
// so changing it affects both.
const std::string kGemTemplate{Values::gem};

} // namespace

void BonusGems::start() { stageTable_ = StagePatternBuilder::BuildStagePattern(); }

void BonusGems::makePool() { growPool(engine_, pool_, kGemTemplate, kPoolInitialCount); }

void BonusGems::resetPool() {
    for (ObjectHandle h : pool_) {
        SceneObject* o = engine_.resolve(h);
        if (!o) continue;
        if (auto* gem = o->getComponent<Gem>()) gem->SetEnable();
        o->setActive(false);
    }
}

void BonusGems::startStage(bool revive) {
    floorToBuild_ = 0;
    if (revive) {
        // Steps one floor back because enterNextFloor adds one: with the car on floor 5 the count
        // goes to 4, and the next entry gives 5 again.
        currentFloor_ -= 1;
        return;
    }
    currentFloor_ = 0;
    // The gem lists go to the spares before clear() destroys the records that hold them, so
    // buildPiece can take them up again.
    for (BonusFloor& f : floors_) keepSpare(gemListSpares_, f.bonusGems);
    floors_.clear();
}

void BonusGems::buildPiece(int piece, bool testingLevel) {
    searchFrom_ = 0;  // nothing is released while the gems of these floors are placed
    for (int side = 0; side < 4; ++side) {
        // The count runs on across calls: after startStage the first piece builds floors 1 to 4
        // and the second 5 to 8, so pieces must be built in order.
        floorToBuild_ += 1;
        const int n = floorToBuild_;
        const int d = stageGroupOf(stageTable_, savedStage(), n);
        const int k = drawPatternIndex(d, testingLevel);

        BonusFloor floor;
        floor.number = n;
        floor.patternDifficulty = d;
        floor.patternIndex = k;
        floor.bonusGems = takeSpare(gemListSpares_);

        const std::vector<Vec2>* points = nullptr;
        // Group and index are both checked against the patterns present. When either is out of
        // range the floor is still recorded, with no gems, so enterNextFloor finds it.
        if (d >= 0 && d < static_cast<int>(patterns_.size())) {
            const auto& patterns = patterns_[static_cast<std::size_t>(d)].bonusPatterns;
            if (k >= 0 && k < static_cast<int>(patterns.size())) points = &patterns[static_cast<std::size_t>(k)].bonusGems;
        }
        if (!points)
            engine_.log().write("GAME", "bonus floor " + std::to_string(n) + ": no gem pattern " + std::to_string(k) +
                                            " in group " + std::to_string(d));

        if (points) {
            for (Vec2 point : *points) {
                SceneObject* gem = takeFromPool(engine_, pool_, kGemTemplate, searchFrom_);
                // Without a gem from the pool the pattern ends early; those already placed stay in
                // the floor's record.
                if (!gem) break;
                gem->transform().setPosition(bonusGemPosition(side, piece, point));
                gem->setActive(true);
                floor.bonusGems.push_back(BonusGem{gem->handle(), point.x});
            }
        }
        floors_.push_back(std::move(floor));
    }
}

const BonusFloor* BonusGems::enterNextFloor() {
    // Counted even when no record matches, so the floor number keeps pace with the corners.
    currentFloor_ += 1;
    for (const BonusFloor& f : floors_)
        if (f.number == currentFloor_) return &f;
    return nullptr;
}

bool BonusGems::onLastFloor() const { return isStagesLastFloor(stageTable_, savedStage(), currentFloor_); }

int BonusGems::savedStage() const {
    const KeyValueStore* s = engine_.service<KeyValueStore>();
    return s ? s->getInt(Values::stage) : 0;
}

int BonusGems::drawPatternIndex(int group, bool testingLevel) {
    // Returning before the draw leaves the random sequence, lastGroup_ and lastIndex_ untouched.
    if (testingLevel) return 0;
    const int count = patternCount(patterns_, group, &BonusGemsPatternGroup::bonusPatterns);
    return drawAndRemember(engine_.random(), count, group, lastGroup_, lastIndex_);
}

} // namespace rr
