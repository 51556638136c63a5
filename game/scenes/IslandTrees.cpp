/*
 * Scatters trees in a ring around the island's centre from the caller's random source, and tests
 * points against a tree modelled as a trunk cylinder with a cone on top.
 */
#include "game/scenes/IslandTrees.h"

#include <cmath>

namespace rr {

namespace {
constexpr int kTreeCount = 26;
constexpr float kNearest = 24, kFarthest = 29;  // from the island's centre
constexpr float kLowest = 2.5f, kTallest = 4.5f;
} // namespace

bool IslandTree::contains(Vec3 p) const {
    const float dx = p.x - base.x, dz = p.z - base.z;
    const float across = std::sqrt(dx * dx + dz * dz);
    const float up = p.y - base.y;
    if (up < 0 || up > kTrunkHeight + crownHeight) return false;
    if (up <= kTrunkHeight) return across <= kTrunkRadius;
    // The cone narrows linearly: with crownHeight 4 and up 3.2, half the crown is left above, so
    // the limit is 0.7.
    return across <= kCrownRadius * (1 - (up - kTrunkHeight) / crownHeight);
}

std::vector<IslandTree> islandTrees(Random& random) {
    std::vector<IslandTree> trees;
    trees.reserve(kTreeCount);
    for (int i = 0; i < kTreeCount; ++i) {
        // The order of the draws shapes the result: changing it alters the trees and whatever is
        // drawn from random afterwards.
        const float a = random.range(0.0f, 2 * kPi), r = random.range(kNearest, kFarthest);
        IslandTree t;
        t.base = kIslandCentre + Vec3{r * std::cos(a), 0, r * std::sin(a)};
        t.crownHeight = random.range(kLowest, kTallest);
        t.lightLeaf = random.range(0, 2) != 0;
        t.crownYaw = random.range(0.0f, 60.0f);
        trees.push_back(t);
    }
    return trees;
}

} // namespace rr
