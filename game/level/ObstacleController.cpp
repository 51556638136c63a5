/*
 * Takes an obstacle from hidden to sliding to free, and then to still. Initialize clears both
 * flags and the progress, PopStart sets the first flag and records the start point, and
 * obstacleUpdate, seeing that flag, slides the body until it calls PopEnd, which sets the second.
 * Initialize has to run before an obstacle is released again, since PopStart resets neither the
 * progress nor the second flag. CheckY runs beside this and ends by deactivating the object.
 */
#include "game/level/ObstacleController.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/names/TowerSizes.h"

namespace rr {

namespace {

void setRendererOn(SceneObject* o, bool on) {
    if (auto* r = o ? o->getComponent<MeshRenderer>() : nullptr) r->setEnabled(on);
}

} // namespace

RigidBody* ObstacleController::body() const { return object().getComponent<RigidBody>(); }

float ObstacleController::drivingLine(Section section) {
    switch (section) {
    case Section::Back: return tower::kLineMinZ;
    case Section::Right: return tower::kLineMaxX;
    case Section::Forward: return tower::kLineMaxZ;
    case Section::Left: return tower::kLineMinX;
    }
    // Reached only for a value outside the four sides, which obstacleUpdate filters out before
    // calling.
    return 0;
}

void ObstacleController::Initialize() {
    setRendererOn(&object(), true);
    for (int i = 0; i < 3; ++i) setRendererOn(object().child(i), false);
    if (RigidBody* b = body()) {
        b->setKinematic(true);
        b->sleep();
        b->setVelocity({0, 0, 0});
        b->setAngularVelocity({0, 0, 0});
    }
    m_isPopStarted = false;
    m_isPopped = false;
    m_lerpTime = 0;
}

void ObstacleController::PopStart() {
    m_isPopStarted = true;
    m_startPosition = transform().position();
}

void ObstacleController::PopEnd() {
    m_isPopped = true;
    if (RigidBody* b = body()) {
        b->setKinematic(false);
        b->wakeUp();
    }
}

void ObstacleController::Settle() {
    if (!m_isPopped) return;
    if (RigidBody* b = body()) {
        b->setKinematic(true);
        b->sleep();
    }
}

// Polls the flags, so a release takes effect on the next pass. With a deltaTime of 0.02 each pass
// adds 0.4: the obstacle is placed at progress 0, 0.4 and 0.8, and the fourth pass, at 1.2, frees
// it.
Routine ObstacleController::obstacleUpdate() {
    for (;;) {
        if (m_isPopStarted && !m_isPopped) {
            int s = static_cast<int>(m_section);
            if (s >= 0 && s <= 3) {
                // Back and Forward slide along z, Right and Left along x.
                bool alongZ = m_section == Section::Back || m_section == Section::Forward;
                float line = drivingLine(m_section);
                float start = alongZ ? m_startPosition.z : m_startPosition.x;
                Vec3 p = transform().position();
                if (m_lerpTime < 1) {
                    target = lerpf(start, line, m_lerpTime);
                    (alongZ ? p.z : p.x) = target;
                    transform().setPosition(p);
                    m_lerpTime += static_cast<float>(engine().deltaTime()) / PopTime;
                } else {
                    // Progress can overshoot 1, so the end point is written exactly instead of
                    // interpolated.
                    target = line;
                    (alongZ ? p.z : p.x) = line;
                    transform().setPosition(p);
                    PopEnd();
                }
            }
        }
        co_await nextPhysicsStep();
    }
}

Routine ObstacleController::CheckY() {
    for (;;) {
        // Resolved anew on each check. With the car at height 50, the obstacle is removed at 30 or
        // lower.
        SceneObject* car = engine().resolve(this->car);
        // Without a car there is nothing to fall behind.
        if (!car || transform().position().y > car->transform().position().y - YOffset) {
            co_await seconds(0.5);
            continue;
        }
        stopRoutine("obstacleUpdate");
        object().setActive(false);
        co_return;
    }
}

void ObstacleController::onEnable() { startRoutine("obstacleUpdate", obstacleUpdate()); }

void ObstacleController::onStart() { startRoutine("CheckY", CheckY()); }

} // namespace rr
