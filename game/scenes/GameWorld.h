#pragma once
// The 3D objects of the game scene: the tower body "Pillar" and its stonework, the island "Plane",
// the "Background Towers", the sea and its wave surface, the car body "Character" with its effect
// holders, the car models, the follow camera, the two lights and the effects that follow the car.

#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "game/names/TowerSizes.h"
#include "game/vehicle/CarEffects.h"

namespace rr {

class Engine;
class SceneArt;
class SceneObject;

struct GameWorldParts {
    SceneObject* character = nullptr;
    std::array<CarEffectParts, 2> carEffects{};  ///< on the car body: normal cars, the others
    SceneObject* carParent = nullptr;
    SceneObject* ocean = nullptr;
    SceneObject* wave = nullptr;
    SceneObject* warp = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* sun = nullptr;
    SceneObject* carLight = nullptr;
    SceneObject* explosion = nullptr;
    SceneObject* boostEffect = nullptr;
    SceneObject* slowEffect = nullptr;
};

/// Where a new game puts the car body: the corner before the first floor.
inline constexpr float kCarStart[3] = {tower::kLineMinX, 1.35f, tower::kLineMinZ};

/// A window or a banner on the tower's outer wall, in wall coordinates (along its side's travel,
/// height; world units): where it is drawn from and the corners of what it covers.
struct TowerWallFeature {
    int side = 0;
    int piece = 0;
    int column = 0;  ///< banners: the first or second on its floor
    Vec2 anchor;
    Vec2 low, high;
};
/// The tower body's windows, each with the ledge below it, in the order the stonework draws them.
std::vector<TowerWallFeature> towerWindows();
/// The banners between the window columns, tip to rod, in the order they are drawn.
std::vector<TowerWallFeature> towerBanners();

/// Builds the world objects (without their game behaviours, which the scene adds after).
GameWorldParts buildGameWorld(Engine& engine, SceneArt& art);

} // namespace rr
