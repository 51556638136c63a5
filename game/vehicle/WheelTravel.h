#pragma once
// Lets a car model's wheels hang down on their suspension while the car is in the air and settle
// back when it lands, so the suspension rig visibly stretches. Visual only.

#include <array>

#include "engine/core/Behaviour.h"

namespace rr {

class CharacterControl;
class SceneObject;

class WheelTravel : public Behaviour {
public:
    float drop = 0.1f;      ///< scene: how far the wheels hang in the air, model units
    float speed = 0.8f;     ///< scene: travel speed, model units per second
    CharacterControl* car = nullptr;  ///< the car body ("Character" when unset)

    void onStart() override;
    void onUpdate() override;
    /// How far the wheels hang below their rest height now.
    float travel() const { return travel_; }

private:
    std::array<SceneObject*, 4> wheels_{};  // the model's, from its CarModelParts
    std::array<float, 4> restY_{};
    float travel_ = 0;
};

} // namespace rr
