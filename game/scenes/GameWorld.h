#pragma once
// The 3D objects of the game scene: the tower body "Pillar" and its stonework, the island "Plane",
// the "Background Towers", the sea and its wave surface, the car body "Character" with its effect
// holders, the car models, the follow camera, the two lights and the effects that follow the car.

#include "game/names/TowerSizes.h"

namespace rr {

class Engine;
class SceneArt;
class SceneObject;

struct GameWorldParts {
    SceneObject* character = nullptr;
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
/// Jump effects under each effect holder's effect parent (children 1 to 16; child 0 the buff).
inline constexpr int kJumpEffectCount = 16;

/// Builds the world objects (without their game behaviours, which the scene adds after).
GameWorldParts buildGameWorld(Engine& engine, SceneArt& art);

} // namespace rr
