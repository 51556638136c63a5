// Boost and slow boxes on the Back and Forward sides of the lower piece: four boxes made once,
// two spots drawn anew at every stage start, each showing a boost or a slow box.

#include "game/flow/BoostSlowBoxes.h"

#include <array>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "game/level/Floor.h"
#include "game/names/TowerSizes.h"
#include "game/names/Values.h"

namespace rr {

namespace {

// Where the boxes are made, before the first stage start places them.
constexpr float kBackLine = tower::kLineMinZ, kForwardLine = tower::kLineMaxZ;
constexpr Vec3 kBackSpotStart{3, 3, kBackLine};
constexpr Vec3 kForwardSpotStart{16, 13, kForwardLine};

// How far along the road a buff is still felt after its box, units: a boost lasts 3 s at up to
// twice the rolling speed, round the corners; a slow lasts 1 s at a fifth of it, and the car needs
// a few units more to roll at its own speed again. An obstacle a unit behind the box counts too: the
// car takes the box in the middle of its jump over it.
constexpr float kBoostReach = 63, kSlowReach = 6, kBehindBox = 1;
// The floors of the two spots and the length of a floor along the road.
constexpr std::array<int, 2> kSpotFloor = {1, 3};
constexpr float kFloorLength = 21;

void makeBoxes(Engine& engine, std::string_view templateName, std::vector<ObjectHandle>& list) {
    for (Vec3 at : {kBackSpotStart, kForwardSpotStart}) {
        SceneObject* box = engine.instantiate(templateName);
        if (!box) continue;  // the engine logs the missing template
        box->transform().setPosition(at);
        list.push_back(box->handle());
    }
}

void place(const Engine& engine, const std::vector<ObjectHandle>& list, std::size_t spot, Vec3 at, bool shown) {
    SceneObject* box = spot < list.size() ? engine.resolve(list[spot]) : nullptr;
    if (!box) return;
    box->transform().setPosition(at);
    if (box->activeSelf() != shown) box->setActive(shown);
}

/// Height of the Back spot's box for its x (3, 4 or 5).
float backSpotHeight(Random& random, int x) {
    if (x == 5) return static_cast<float>(random.range(4, 7));
    if (x == 4) return 2.5f;
    const int y = random.range(1, 5);
    return static_cast<float>(y < 2 ? 2 : y);
}

/// Height of the Forward spot's box for its x (14, 15 or 16).
float forwardSpotHeight(Random& random, int x) {
    if (x == 16) {
        const int y = random.range(12, 16);
        return y == 12 ? 12.5f : static_cast<float>(y);
    }
    const bool one = random.range(0, 2) == 1;
    if (x == 15) return one ? 13.0f : 14.0f;
    return one ? 14.0f : 13.0f;
}

} // namespace

void BoostSlowBoxes::make() {
    boosts_.clear();
    slows_.clear();
    makeBoxes(engine_, Values::boostbox, boosts_);
    makeBoxes(engine_, Values::slowbox, slows_);
}

void BoostSlowBoxes::draw() {
    Random& random = engine_.random();
    const int a = random.range(0, 4);

    const int backX = random.range(3, 6);
    const Vec3 back{static_cast<float>(backX), backSpotHeight(random, backX), kBackLine};
    const bool backBoost = a <= 1;  // bit 1 of a
    place(engine_, boosts_, 0, back, backBoost);
    place(engine_, slows_, 0, back, !backBoost);

    const int forwardX = random.range(14, 17);
    const Vec3 forward{static_cast<float>(forwardX), forwardSpotHeight(random, forwardX), kForwardLine};
    const bool forwardBoost = a % 2 == 0;  // bit 0 of a
    place(engine_, boosts_, 1, forward, forwardBoost);
    place(engine_, slows_, 1, forward, !forwardBoost);
}

void BoostSlowBoxes::keepFair(int stage, const std::deque<Floor>& floors) {
    if (stage % 2 != 0) {
        for (auto* list : {&boosts_, &slows_}) {
            SceneObject* first = list->empty() ? nullptr : engine_.resolve(list->front());
            if (first && first->activeSelf()) first->setActive(false);
        }
    }
    clearBeforeObstacles(floors);
}

void BoostSlowBoxes::clearBeforeObstacles(const std::deque<Floor>& floors) {
    for (std::size_t spot = 0; spot < kSpotFloor.size(); ++spot) {
        for (const auto& [list, reach] : {std::pair{&boosts_, kBoostReach}, std::pair{&slows_, kSlowReach}}) {
            SceneObject* box = spot < list->size() ? engine_.resolve((*list)[spot]) : nullptr;
            if (!box || !box->activeSelf()) continue;
            const Vec3 at = box->transform().position();
            const float along = spot == 0 ? at.x : 20 - at.x;  // Back runs with x, Forward against it
            bool near = false;
            for (const Floor& floor : floors)
                for (const Obstacle& o : floor.Obstacles) {
                    const float ahead = static_cast<float>(floor.number - kSpotFloor[spot]) * kFloorLength + o.posX - along;
                    near = near || (ahead > -kBehindBox && ahead < reach);
                }
            if (near) box->setActive(false);
        }
    }
}

} // namespace rr
