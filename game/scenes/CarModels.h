#pragma once
// The twelve car models under the car-model parent, one per car index: a body, four wheels (front
// left, front right, rear left, rear right) that spin about their own x axis, the trail and, from
// car::kFirstCarWithBoostExtras on, two boost flames; the model's CarModelParts names those the
// car's code moves. The nose points along +x; the origin is the centre of the car's physics ball,
// so the wheels touch the road 0.5 below it. The dune buggy (car 5) also carries a working
// suspension rig with `BuggySuspension`, and its wheels hang down in the air.

#include "game/shop/Catalogue.h"

namespace rr {

class Engine;
class SceneArt;
class SceneObject;

inline constexpr int kCarCount = kShopCarCount;
/// The car whose model carries the suspension rig.
inline constexpr int kSuspensionCar = 5;

/// Builds the parent "CarParent" with its twelve models (all active; the car-model controller
/// shows the equipped one).
SceneObject* buildCarModels(Engine& engine, SceneArt& art);

/// Builds one car model "Car<index>" under parent (a shop stand, say), active, without the
/// car-model controller.
SceneObject* buildCarModel(Engine& engine, SceneArt& art, int index, SceneObject* parent);

} // namespace rr
