// The game-over screen on the real scene: the panel's bar replays the run's progress, the cleared
// share, the restart button two seconds after the screen is complete, the restart of the same
// stage with its interstitial and analytics, the death count saved by the next setup, the obstacle
// pool made at a bonus stage's restart, and the revive that rebuilds the failed floor.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

struct GameOver : CarFixture {
    SceneObject* panel() const { return at("Canvas/Fail"); }
    SceneObject* restart() const { return at("Canvas/Fail/Restart"); }
    float panelBar() const { return at("Canvas/Fail/Progress")->getComponent<ui::Slider>()->value(); }
    std::string cleared() const { return at("Canvas/Fail/Cleared")->getComponent<ui::Text>()->text(); }

    /// Ends the run as if the car had hit an obstacle on `floor` with `sideCovered` of its side
    /// behind it (floor 4 and 0.2 are 40 %).
    void failAt(int floor, float sideCovered) {
        play();
        frames(1);
        game->progressBar().show(engine, sideCovered, floor);
        game->GameEndFail();
    }

    /// Frames until the screen's steps are done; the count, or -1 when they never finish.
    int framesUntilDone() {
        for (int f = 0; f < 600; ++f) {
            if (game->gameOver().complete()) return f;
            frames(1);
        }
        return -1;
    }

    /// Frames from now until the restart button shows, at most maxFrames (then -1).
    int framesUntilRestart(int maxFrames) {
        for (int f = 0; f <= maxFrames; ++f) {
            if (restart()->activeSelf()) return f;
            frames(1);
        }
        return -1;
    }
};

TEST_F(GameOver, ThePanelReplaysTheProgressShowsTheShareAndOffersTheRestartTwoSecondsLater) {
    struct Case {
        int floor;
        float sideCovered;
        float progress;
        const char* text;
        int minFrames, maxFrames;  // frames the bar needs to refill, plus the screen's other steps
    };
    ASSERT_TRUE(start());
    for (const Case& c : {Case{4, 0.2f, 0.4f, "40%  Cleared ", 20, 26}, Case{1, 0, 0.0f, "0%  Cleared ", 2, 5},
                          Case{4, 0, 0.375f, "37.5%  Cleared ", 18, 25}}) {
        SCOPED_TRACE(c.text);
        failAt(c.floor, c.sideCovered);
        EXPECT_EQ(game->m_gameState, GameState::EndFail);
        EXPECT_TRUE(panel()->activeSelf());
        EXPECT_FALSE(at("Canvas/Score")->activeSelf());
        EXPECT_FALSE(at("Canvas/Slider")->activeSelf());

        std::vector<float> bar;
        for (int f = 0; f < 60 && !game->gameOver().complete(); ++f) {
            frames(1);
            bar.push_back(panelBar());
        }
        ASSERT_TRUE(game->gameOver().complete());
        EXPECT_GE(static_cast<int>(bar.size()), c.minFrames);
        EXPECT_LE(static_cast<int>(bar.size()), c.maxFrames);
        // It climbs from 0 at 1.2 bar lengths a second and stops at the value the run reached.
        EXPECT_LT(bar.front(), 0.05f);
        int climbs = 0;
        for (std::size_t i = 1; i < bar.size(); ++i)
            if (bar[i] > bar[i - 1]) {
                EXPECT_NEAR(bar[i] - bar[i - 1], 1.2f / 60, 1e-4f);
                ++climbs;
            }
        EXPECT_NEAR(climbs, c.progress * 50, 1.0f);
        EXPECT_FLOAT_EQ(panelBar(), c.progress);
        EXPECT_EQ(cleared(), c.text);
        EXPECT_TRUE(at(panel(), "Cleared")->activeSelf());

        // 2 seconds after the screen is complete (the count passes 2 in the 121st frame).
        const int wait = framesUntilRestart(180);
        EXPECT_GE(wait, 119);
        EXPECT_LE(wait, 122);
        EXPECT_EQ(cleared(), c.text) << "rewritten every frame";
        game->TapToRestartClick();
    }
}

TEST_F(GameOver, AFreshInstallRestartsOnRowZeroAndTheNextSetupSavesTheDeath) {
    ASSERT_TRUE(start({{12, 0}}));
    play();
    ASSERT_TRUE(runUntil([&] { return game->m_gameState == GameState::EndFail; }, 600)) << "never tapping crashes";
    ASSERT_GE(framesUntilDone(), 0);
    EXPECT_EQ(game->game_stage, 1);
    EXPECT_FALSE(store->hasKey("Stage"));
    EXPECT_EQ(store->getInt("AchievementDied"), 1);
    const auto savedDeaths = [&] {
        Log quietLog;
        quietLog.setEcho(false);
        return KeyValueStore::open(dir / "save.db", quietLog)->getInt("AchievementDied");
    };
    EXPECT_EQ(savedDeaths(), 0) << "the game over itself does not save";

    ASSERT_GT(framesUntilRestart(130), 0);
    const int interstitials = findAdManager(engine)->interstitialRequests();
    ASSERT_TRUE(press("Canvas/Fail/Restart"));
    EXPECT_EQ(game->m_gameState, GameState::Ready);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_TRUE(store->waitForSaves(std::chrono::seconds(5)));
    EXPECT_EQ(savedDeaths(), 1);
    EXPECT_EQ(findAdManager(engine)->interstitialRequests(), interstitials + 1) << "a run was played";
    EXPECT_EQ(at("Canvas/Score")->getComponentInChildren<ui::Text>(true)->text(), "1");
    for (const Floor& f : game->tower().floors())
        EXPECT_EQ(f.patternDifficulty, game->tower().stagePatterns()[0][static_cast<std::size_t>(f.number - 1)]);
    EXPECT_EQ(car->startSection(), Section::Back);
    for (ObjectHandle h : game->pools().obstacles())
        EXPECT_NE(std::find(car->obstacleObject.begin(), car->obstacleObject.end(), h), car->obstacleObject.end());
    const auto events = analyticsLines();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().find("\"TapToRestartButton\""), std::string::npos) << events.back();

    // Straight away, without a frame of play, no interstitial is asked for.
    game->GameEndFail();
    game->TapToRestartClick();
    EXPECT_EQ(findAdManager(engine)->interstitialRequests(), interstitials + 1);
}

TEST_F(GameOver, ABonusStageRestartMakesTheObstaclePoolItNeverHad) {
    store->setInt("Stage", 5);
    ASSERT_TRUE(start());
    ASSERT_TRUE(game->pools().obstacles().empty());
    failAt(2, 0.6f);
    game->TapToRestartClick();
    EXPECT_EQ(game->pools().obstacles().size(), 32u);
    EXPECT_EQ(car->obstacleObject.size(), 32u);
    for (SceneObject* o : live(game->pools().obstacles())) EXPECT_FALSE(o->activeSelf()) << "a bonus stage places none";
}

TEST_F(GameOver, ARevivedRunRebuildsTheFailedFloorAndStartsOnItsSide) {
    store->setInt("Stage", 33);
    ASSERT_TRUE(start({}, [](GameController& g) { g.m_obstaclePatternGroups.clear(); }));
    std::vector<std::pair<int, int>> patterns;
    for (const Floor& f : game->tower().floors()) patterns.emplace_back(f.patternDifficulty, f.patternIndex);
    clearObstacles();  // the car drives up to floor 6, a Right side, and crashes there
    play();
    ASSERT_TRUE(runUntil([&] { return game->GetCurrentFloor() == 6 && car->GetSection() == Section::Right; }, 3000));
    game->GameEndFail();
    ASSERT_GE(framesUntilDone(), 0);
    EXPECT_FALSE(restart()->activeSelf());

    game->reviveRewarded();  // the die-chance video watched to the end
    EXPECT_TRUE(game->IsRevived());
    frames(25);
    EXPECT_EQ(game->m_gameState, GameState::EndFail) << "the setup waits half a second";
    frames(10);
    ASSERT_EQ(game->m_gameState, GameState::Ready);
    EXPECT_TRUE(game->IsRevived());
    EXPECT_EQ(game->GetCurrentFloor(), 5);
    ASSERT_EQ(game->tower().floors().size(), 8u);
    for (const Floor& f : game->tower().floors()) {
        EXPECT_EQ(std::make_pair(f.patternDifficulty, f.patternIndex), patterns[static_cast<std::size_t>(f.number - 1)]);
        EXPECT_EQ(f.Obstacles.empty(), f.number <= 5) << "floor " << f.number;
    }
    EXPECT_EQ(car->startSection(), Section::Right);
    EXPECT_FLOAT_EQ(body->position().y, 5 * 5 + 1.35f);
    const auto events = analyticsLines();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().find("\"Die_RewardedAds\""), std::string::npos) << events.back();

    // The revived run's game over offers the restart at once and ends the revive.
    play();
    physicsStep();
    EXPECT_EQ(game->GetCurrentFloor(), 6);
    game->GameEndFail();
    ASSERT_GE(framesUntilDone(), 0);
    EXPECT_TRUE(restart()->activeSelf());
    EXPECT_FALSE(game->IsRevived());
}

TEST_F(GameOver, ARevivalArrivingAfterTheRestartChangesNothing) {
    ASSERT_TRUE(start());
    failAt(1, 0.8f);
    ASSERT_GE(framesUntilDone(), 0);
    game->reviveRewarded();
    game->TapToRestartClick();
    EXPECT_FALSE(game->IsRevived()) << "the restart is not a revive";
    play();
    frames(40);
    EXPECT_EQ(game->m_gameState, GameState::Playing) << "the run under way is not set up again";
    game->reviveRewarded();
    EXPECT_FALSE(game->IsRevived()) << "a revive is granted only on the game-over screen";
}

} // namespace
} // namespace rr::test
