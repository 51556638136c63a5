// The game controller is kept across scene loads and fills pools whose objects a script may
// destroy: what it, its floors and the car hold of such objects goes stale with them instead of
// dangling, and the game goes on without them.

#include <algorithm>
#include <vector>

#include "game/shop/ShopController.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

using OutlivedScene = CarFixture;

TEST_F(OutlivedScene, AControllerKeptIntoAnotherSceneLeavesTheGoneOneAlone) {
    ASSERT_TRUE(start());
    play();
    frames(30);
    ASSERT_TRUE(playing());
    const ObjectHandle carBody = game->m_character;
    const std::vector<ObjectHandle> pool = game->pools().obstacles();
    const ObjectHandle placed = game->tower().floors()[0].Obstacles[0].gameObject;

    // Straight into the shop mid-run, not through the shop button that takes the controller away.
    engine.loadSceneNow(kShopScene);
    ASSERT_EQ(liveController(engine), game) << "the controller outlives its scene";
    EXPECT_EQ(live(carBody), nullptr);
    EXPECT_EQ(live(placed), nullptr);
    EXPECT_TRUE(std::none_of(pool.begin(), pool.end(), [&](ObjectHandle h) { return live(h); }));
    EXPECT_EQ(live(game->charController), nullptr);
    EXPECT_EQ(game->canvas(), nullptr);
    EXPECT_EQ(game->tower().finish(), nullptr);

    // Its late update, release sweep and sea routine run on over what has gone; the shop's new
    // objects, made in the freed slots, are not theirs.
    frames(120);
    EXPECT_TRUE(playing());
    ASSERT_NE(liveShop(engine), nullptr);
    EXPECT_TRUE(shown("ShopCanvas"));

    // Back to a game scene: its own controller takes over and a run starts as ever.
    engine.loadSceneNow(kGameScene);
    frames(1);
    GameController* fresh = liveController(engine);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_gameState, GameState::Ready);
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(30);
    EXPECT_EQ(fresh->m_gameState, GameState::Playing);
    EXPECT_NE(live(fresh->charController), nullptr);
}

TEST_F(OutlivedScene, APooledObstacleDestroyedUnderItsHoldersIsPassedOver) {
    ASSERT_TRUE(start({{4, 0}, {12, 0}}));
    const ObjectHandle doomed = game->tower().floors()[0].Obstacles[0].gameObject;
    ASSERT_NE(live(doomed), nullptr);
    ASSERT_TRUE(std::count(car->obstacleObject.begin(), car->obstacleObject.end(), doomed) > 0);
    engine.destroy(live(doomed));

    // The release sweep passes the gone obstacle's place and the car lands among the others until
    // the next one ends the run.
    play();
    ASSERT_TRUE(runUntil([&] { return !playing(); }, 1200));
    EXPECT_EQ(game->m_gameState, GameState::EndFail);
    EXPECT_EQ(live(doomed), nullptr);

    // The restart resets the pool around the hole and places living obstacles only.
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Fail/Restart"); }, 400));
    ASSERT_TRUE(press("Canvas/Fail/Restart"));
    frames(1);
    ASSERT_EQ(game->tower().floors().size(), 8u);
    for (const Floor& f : game->tower().floors()) {
        ASSERT_EQ(f.Obstacles.size(), 2u) << "floor " << f.number;
        for (const Obstacle& o : f.Obstacles) {
            EXPECT_NE(o.gameObject, doomed);
            ASSERT_NE(live(o.gameObject), nullptr) << "floor " << f.number;
            EXPECT_TRUE(live(o.gameObject)->activeSelf());
        }
    }
    EXPECT_EQ(std::count(car->obstacleObject.begin(), car->obstacleObject.end(), doomed), 0);
    play();
    frames(30);
    EXPECT_TRUE(playing());
}

} // namespace
} // namespace rr::test
