// What a trial notes beside the car's path: when each obstacle of the floor stood out of the wall and
// on screen through the game's own camera, which obstacle a crash was against, and the boxes a trial
// puts before the pattern.

#include <limits>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/level/ObstacleController.h"
#include "game/vehicle/CharacterControl.h"
#include "tools/patterncheck/FloorTrial.h"

namespace rr {

namespace {

// The first floor's box spot where a rolling car takes the box (3 along, 2 high), and a spot the
// car runs into right after the start corner.
constexpr Vec3 kBoostOnRoad{3.0f, 2.0f, -20.5f};
constexpr Vec3 kBoostAtStart{0.4f, 1.0f, -20.5f};

// The car's centre resting on the start corner's road.
constexpr float kRestingHeight = 0.48f;

bool onScreen(const Camera& camera, Vec3 point, float width, float height) {
    const Vec3 s = camera.worldToScreenPoint(point, width, height);
    return s.z > 0 && s.x >= 0 && s.x <= width && s.y >= 0 && s.y <= height;
}

} // namespace

void FloorTrials::startOnTheRoad() {
    // A new game drops the car onto the start corner; every later floor of a stage starts with the
    // car turning the corner on the road, which starts the pop-out sweep and the car together.
    Transform& car = game_->charController->transform();
    const Vec3 p = car.position();
    car.setPosition({p.x, kRestingHeight, p.z});
}

void FloorTrials::placeBox(TrialBox box) {
    GameController& game = *game_;
    for (SceneObject* o : game.boostBoxList)
        if (o && o->activeSelf()) o->setActive(false);
    for (SceneObject* o : game.slowBoxList)
        if (o && o->activeSelf()) o->setActive(false);
    if (box == TrialBox::None || game.boostBoxList.empty() || !game.boostBoxList[0]) return;
    SceneObject* boost = game.boostBoxList[0];
    boost->transform().setPosition(box == TrialBox::BoostAtStart ? kBoostAtStart : kBoostOnRoad);
    boost->setActive(true);
}

void FloorTrials::watchObstacles(TrialResult& r, int frame) {
    const Floor* floor = game_->currentFloor();
    if (!floor) return;
    if (r.obstacles.empty()) {
        r.obstacles.reserve(floor->Obstacles.size());
        for (const Obstacle& o : floor->Obstacles) r.obstacles.push_back({o.posX, -1, -1, {}});
    }
    const Camera* camera = findMainCamera(*engine_);
    const auto width = static_cast<float>(engine_->input().screenWidth());
    const auto height = static_cast<float>(engine_->input().screenHeight());
    const std::size_t n = std::min(r.obstacles.size(), floor->Obstacles.size());
    for (std::size_t i = 0; i < n; ++i) {
        ObstacleSight& sight = r.obstacles[i];
        const SceneObject* o = floor->Obstacles[i].gameObject;
        if (o) sight.last = o->transform().position();
        if (sight.seenFrame >= 0) continue;
        const auto* pop = o ? o->getComponent<ObstacleController>() : nullptr;
        if (!pop || !pop->m_isPoped) continue;
        if (sight.outFrame < 0) sight.outFrame = frame;
        if (camera && onScreen(*camera, o->transform().position(), width, height)) sight.seenFrame = frame;
    }

    if (game_->m_gameState == GameState::EndFail && r.crashObstacle < 0) {
        const Vec3 car = game_->charController->transform().position();
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < n; ++i) {
            const SceneObject* o = floor->Obstacles[i].gameObject;
            if (!o || !o->activeSelf()) continue;
            const float d = distance(o->transform().position(), car);
            if (d < nearest) {
                nearest = d;
                r.crashObstacle = static_cast<int>(i);
            }
        }
    }
}

} // namespace rr
