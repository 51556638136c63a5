#pragma once
// A gem image of the clear screen: each time it is switched on it waits a moment, then flies to
// the gem counter's icon and adds one to the counter's number as it arrives.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace rr {

class SceneObject;

class GemCollect : public Behaviour {
public:
    SceneObject* targetImage = nullptr;  ///< the counter's icon, where the image flies to
    SceneObject* counterText = nullptr;  ///< the counter's number, one more at each arrival

    void onEnable() override;
    void onDisable() override;

    /// The flight, in canvas units: 12 % of the way to a point 5 units above the icon every 0.03 s,
    /// until within 20 units of it across the screen.
    Routine collectTarget();

private:
    bool gone_ = true;  ///< hidden since its last flight
};

} // namespace rr
