/*
 * Per-frame and start-up hooks that copy a camera's rotation, turn an object by a rate times the
 * frame time, or apply one force at the start.
 */
#include "game/scenery/Props.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace rr {

void BillBoard::onUpdate() {
    SceneObject* o = engine().resolve(camera_);
    Camera* cam = o && o->activeInHierarchy() ? o->getComponent<Camera>() : nullptr;
    if (!cam || !cam->enabled()) {
        cam = findMainCamera(engine());
        camera_ = cam ? cam->object().handle() : ObjectHandle{};
    }
    if (cam) transform().setRotation(cam->transform().rotation());
}

void SpinningProp::onUpdate() {
    // Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second
    // turns 1.8 degrees in a 0.02 s frame.
    const auto dt = static_cast<float>(engine().deltaTime());
    transform().rotate(Vec3{rotateX, rotateY, rotateZ} * dt, Space::Self);
}

void FairyMeteorAddForceDemo::onWake() { rgbd = object().getComponent<RigidBody>(); }

void FairyMeteorAddForceDemo::onStart() {
    if (rgbd) rgbd->addForce(direction * static_cast<float>(strength));
}

} // namespace rr
