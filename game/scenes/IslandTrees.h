#pragma once
// The trees on the rocky island around the tower: where each stands and how tall its crown is,
// for the island's mesh and for checks of what they hide from the follow camera.

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace rr {

/// The island lies around the tower's middle; its trees and rocks come from a source of its own.
inline constexpr Vec3 kIslandCentre{10, 0, -10};
inline constexpr std::uint64_t kIslandSeed = 11;

struct IslandTree {
    static constexpr float kTrunkRadius = 0.25f, kTrunkHeight = 1.2f;
    static constexpr float kCrownRadius = 1.4f;  ///< at the crown's foot; it narrows to a point

    Vec3 base;            ///< where the trunk meets the ground, world units (the island's centre is the tower's)
    float crownHeight;    ///< from the trunk's top to the crown's point
    float crownYaw;       ///< degrees
    bool lightLeaf;       ///< the lighter of the two leaf colours

    /// True when the point is inside the trunk or the crown.
    bool contains(Vec3 p) const;
};

/// The island's trees, drawn from `random` (a source seeded with kIslandSeed; the island's rocks
/// are drawn from it next).
std::vector<IslandTree> islandTrees(Random& random);

} // namespace rr
