#pragma once
// Boost and slow boxes on the Back and Forward sides of the lower piece: two spots, each with one
// boost and one slow box made once per scene start; every stage start draws the spots anew and shows
// one of the two boxes at each.

#include <deque>
#include <vector>

#include "engine/core/SceneObject.h"

namespace rr {

class Engine;
struct Floor;

class BoostSlowBoxes {
public:
    explicit BoostSlowBoxes(Engine& engine) : engine_(engine) {}

    /// Makes a boost box (template "boostbox") and a slow box (template "slowbox") for each spot,
    /// in place of any made before.
    void make();
    /// Draws the kind, x and height of each spot and shows that spot's box of the kind there.
    void draw();
    /// Once the stage's floors are built: odd stages run without the Back spot's box, and a box whose
    /// boost or slow would still be on when the car meets an obstacle of `floors` is taken away.
    void keepFair(int stage, const std::deque<Floor>& floors);

    /// The boost boxes, Back spot first; shown or not.
    const std::vector<ObjectHandle>& boosts() const { return boosts_; }
    /// The slow boxes, Back spot first; shown or not.
    const std::vector<ObjectHandle>& slows() const { return slows_; }

private:
    void clearBeforeObstacles(const std::deque<Floor>& floors);

    Engine& engine_;
    std::vector<ObjectHandle> boosts_, slows_;
};

} // namespace rr
