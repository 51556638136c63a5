// The built-in player on a bonus stage of the real scene: it drives to the stage's end and jumps
// for the arcs of gems.

#include "game/flow/Autoplay.h"
#include "game/names/Values.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

using BonusAutoplay = GameFixture;

TEST_F(BonusAutoplay, ClearsBonusStageFiveCollectingItsArcs) {
    store->setInt(Values::stage, 5);
    engine.random().reseed(1);
    AutoplaySettings settings;
    settings.stages = 1;
    Autoplay player(settings);
    engine.setFrameStartHook([&] { player.frameStart(engine); });
    // The player goes with this test, before the scene's teardown runs its last frame.
    struct Unhook {
        Engine& engine;
        ~Unhook() { engine.setFrameStartHook({}); }
    } unhook{engine};
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    int placed = 0, arcGems = 0;
    for (const BonusFloor& f : game->bonusGems().floors()) {
        placed += static_cast<int>(f.bonusGems.size());
        for (const BonusGem& g : f.bonusGems) {
            const Vec3 p = live(g.obj)->transform().position();
            // Higher above its ramp than driving reaches: only a jump collects it.
            const float road = 5.0f * static_cast<float>((f.number - 1) % 4) + 20.0f * static_cast<float>((f.number - 1) / 4) +
                               0.25f * std::clamp(g.posX, 0.0f, 20.0f);
            if (p.y - road > 1.5f) ++arcGems;
        }
    }
    ASSERT_GT(arcGems, 0) << "stage 5's floors hold arcs";
    for (int i = 0; i < 3600 && !player.finished(); ++i) frames(1);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.stagesCleared(), 1);
    EXPECT_EQ(player.runsFailed(), 0);
    // It claimed the reward and the next stage is set up.
    EXPECT_EQ(game->m_gameState, GameState::Ready);
    EXPECT_GT(player.taps(), 0);
    // Driving alone misses the arcs; the player gets nearly all gems.
    EXPECT_GE(stats.gemsCollected, placed - arcGems / 4) << "of " << placed;
    EXPECT_EQ(store->getInt(Values::gem), stats.gemsCollected) << "the whole catch paid once";
}

} // namespace
} // namespace rr::test
