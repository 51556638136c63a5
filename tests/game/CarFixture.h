#pragma once
// The game scene headless with the car driving on the real physics. The obstacle patterns can be
// given by the test, so planned taps do not depend on the authored content, and the car can be
// driven by taps, by the tap-to-play button and by frames or physics steps.

#include <utility>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "game/level/ObstacleController.h"
#include "game/level/ObstaclePattern.h"
#include "tests/game/GameFixture.h"

namespace rr::test {

/// Every difficulty group holding this one pattern (twice, so two floors in a row may draw it).
inline std::vector<ObstaclePatternGroup> samePatternEverywhere(const std::vector<Vec2>& points) {
    ObstaclePatternGroup group;
    group.ObstaclePatterns = {ObstaclePattern{points}, ObstaclePattern{points}};
    return std::vector<ObstaclePatternGroup>(kObstacleGroupCount, group);
}

struct CarFixture : GameFixture {
    GameController* game = nullptr;
    CharacterControl* car = nullptr;
    RigidBody* body = nullptr;

    /// Starts the scene with `points` as every floor's pattern; false (and a failure) without a car.
    template <class Configure>
    bool start(const std::vector<Vec2>& points, Configure&& configure) {
        game = startGame([&](GameController& g) {
            g.m_obstaclePatternGroups = samePatternEverywhere(points);
            configure(g);
        });
        SceneObject* carBody = game ? live(game->m_character) : nullptr;
        car = carBody ? carBody->getComponent<CharacterControl>() : nullptr;
        body = car ? car->Body() : nullptr;
        if (!body) ADD_FAILURE() << "the game scene has no car body";
        return body != nullptr;
    }
    bool start(const std::vector<Vec2>& points = {{12, 0}}) {
        return start(points, [](GameController&) {});
    }

    /// Presses Canvas/TapToPlay as a player would.
    void play() { ASSERT_TRUE(press("Canvas/TapToPlay")); }

    /// Hides every pooled obstacle, so the car drives an empty tower.
    void clearObstacles() {
        for (ObjectHandle h : game->pools().obstacles()) live(h)->setActive(false);
    }

    /// Runs frames until the next physics step of the world has been taken (at most 3 frames).
    void physicsStep() {
        const auto before = physics.stepCount();
        for (int i = 0; i < 3 && physics.stepCount() == before; ++i) frames(1);
    }

    bool playing() const { return game->m_gameState == GameState::Playing; }
};

} // namespace rr::test
