#pragma once
// Small behaviours that dress the scenes: a sprite that always faces the camera, a prop that turns
// at a steady rate, and a prop that gets one push when its scene starts.

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace rr {

class RigidBody;

/// Turns its object to the main camera's rotation every frame, so it always faces the camera.
class BillBoard : public Behaviour {
public:
    void onUpdate() override;

private:
    // The main camera found last; looked for again only when it has gone or been switched off
    // (a search walks every object of the scene).
    ObjectHandle camera_{};
};

/// Turns its object about its own axes every frame.
class SpinningProp : public Behaviour {
public:
    float rotateX = 0, rotateY = 0, rotateZ = 0;  ///< scene: degrees per second

    void onUpdate() override;
};

/// One push of direction x strength on its rigid body when the scene starts.
class FairyMeteorAddForceDemo : public Behaviour {
public:
    int strength = 0;         ///< scene
    Vec3 direction{};         ///< scene
    RigidBody* rgbd = nullptr;

    void onWake() override;
    void onStart() override;
};

} // namespace rr
