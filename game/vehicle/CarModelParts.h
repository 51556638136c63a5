#pragma once
// The parts of one car model that the car's code moves or switches, set by the model's builder
// and kept on the model, so that no code finds them by their place among the model's children.

#include <array>

#include "engine/core/Component.h"

namespace rr {

class SceneObject;

class CarModelParts : public Component {
public:
    std::array<SceneObject*, 4> wheels{};       ///< front left, front right, rear left, rear right
    SceneObject* trail = nullptr;               ///< carries the model's TrailRenderer
    std::array<SceneObject*, 2> boostFlames{};  ///< from car::kFirstCarWithBoostExtras on; null before
};

} // namespace rr
