// What a trial notes beside the car's path: when each obstacle of the floor stood out of the wall and
// on screen through the game's own camera, which obstacle a crash was against, and the boxes a trial
// puts before the pattern.

#include <limits>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/level/ObstacleController.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/PathSides.h"
#include "game/vehicle/SmoothFollow.h"
#include "tools/patterncheck/FloorTrial.h"

namespace rr {

namespace {

// The first floor's box spot where a rolling car takes the box (3 along, 2 high), and a spot the
// car runs into right after the start corner.
constexpr Vec3 kBoostOnRoad{3.0f, 2.0f, -20.5f};
constexpr Vec3 kBoostAtStart{0.4f, 1.0f, -20.5f};

// Height of the follow camera's look-at point above the car.
constexpr float kLookUp = 3;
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
    watchedFloor_ = nullptr;
    Transform& car = rt_->engine.resolve(game_->charController)->transform();
    const Vec3 p = car.position();
    car.setPosition({p.x, kRestingHeight, p.z});

    // The camera has followed the car up to this corner, no longer the opening view of a new game:
    // where it stands when a side ends, turned a full quarter onto the new side.
    Camera* camera = findMainCamera(rt_->engine);
    auto* follow = camera ? camera->object().getComponent<SmoothFollow>() : nullptr;
    if (!follow) return;
    const Vec3 carAt = car.position();
    const Vec3 lookAt = carAt + Vec3{0, kLookUp, 0};
    const Vec3 back = fromAxisAngle({0, 1, 0}, followAim(Section::Back, tower::kLineSideLength).yaw + follow->wantedRotationAngleOffset) *
                      Vec3{0, 0, 1} * follow->distance;
    const Vec3 eye = lookAt - back;
    follow->transform().setPosition({eye.x, carAt.y + follow->height, eye.z});
    follow->transform().lookAt(lookAt);
}

void FloorTrials::placeBox(TrialBox box) {
    GameController& game = *game_;
    const Engine& e = rt_->engine;
    for (const auto* list : {&game.boxes().boosts(), &game.boxes().slows()})
        for (ObjectHandle h : *list)
            if (SceneObject* o = e.resolve(h); o && o->activeSelf()) o->setActive(false);
    SceneObject* boost = game.boxes().boosts().empty() ? nullptr : e.resolve(game.boxes().boosts()[0]);
    if (box == TrialBox::None || !boost) return;
    boost->transform().setPosition(box == TrialBox::BoostAtStart ? kBoostAtStart : kBoostOnRoad);
    boost->setActive(true);
}

void FloorTrials::watchObstacles(TrialResult& r, int frame) {
    const Floor* floor = game_->tower().currentFloor();
    if (!floor) return;
    // The clearing corner already enters the next floor: only the trial's own floor is watched.
    if (frame <= 1 || !watchedFloor_) watchedFloor_ = floor;
    if (floor != watchedFloor_) return;
    if (r.obstacles.empty()) {
        r.obstacles.reserve(floor->Obstacles.size());
        for (const Obstacle& o : floor->Obstacles) r.obstacles.push_back({o.posX, -1, -1, {}});
    }
    const Camera* camera = findMainCamera(rt_->engine);
    const auto width = static_cast<float>(rt_->engine.input().screenWidth());
    const auto height = static_cast<float>(rt_->engine.input().screenHeight());
    const std::size_t n = std::min(r.obstacles.size(), floor->Obstacles.size());
    for (std::size_t i = 0; i < n; ++i) {
        ObstacleSight& sight = r.obstacles[i];
        const SceneObject* o = rt_->engine.resolve(floor->Obstacles[i].gameObject);
        if (o) sight.last = o->transform().position();
        if (sight.seenFrame >= 0) continue;
        const auto* pop = o ? o->getComponent<ObstacleController>() : nullptr;
        if (!pop || !pop->m_isPopped) continue;
        if (sight.outFrame < 0) sight.outFrame = frame;
        if (camera && onScreen(*camera, o->transform().position(), width, height)) sight.seenFrame = frame;
    }

    if (game_->m_gameState == GameState::EndFail && r.crashObstacle < 0) {
        const Vec3 car = rt_->engine.resolve(game_->charController)->transform().position();
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < n; ++i) {
            const SceneObject* o = rt_->engine.resolve(floor->Obstacles[i].gameObject);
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
