// A game paused in the background waits under the pause screen until a tap, which only wakes it.
#include "engine/ui/RectTransform.h"
#include "game/scenes/PauseScreen.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

using PauseScreen = SceneTestKit;

// Red and green must be high and blue low, so white (255, 255, 255) fails on blue and a dark pixel
// fails on red. It reads three bytes from p.
bool yellowish(const std::uint8_t* p) { return p[0] > 180 && p[1] > 140 && p[2] < 110; }

TEST_F(PauseScreen, APausedRunStandsStillUnderTheScreenAndATapOnlyWakesIt) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    CharacterControl* car = live(game->charController);
    ASSERT_TRUE(car);
    // The pause must catch a car already under way, or standing still would prove nothing.
    ASSERT_TRUE(runUntil([&] { return car->isReadyToRoll(); }, 120));
    runFrames(20);
    SceneObject* body = live(game->m_character);
    // Position and time are copied before the pause, so the exact comparisons after 30 held frames
    // catch even a single step of movement.
    const Vec3 start = body->transform().position();
    const double time = engine.time();

    pauseUntilTap(engine);
    runFrames(30);
    EXPECT_TRUE(shown(kPauseScreenName));
    EXPECT_EQ(body->transform().position(), start) << "the car waits";
    EXPECT_EQ(engine.time(), time) << "game time stands still";
    EXPECT_EQ(game->m_gameState, GameState::Playing);

    const Image paused = picture(540, 960);
    ASSERT_GT(paused.width, 0);
    save(paused, "paused.png");
    const ui::UiRect title = at("PauseScreen/Title")->getComponent<ui::RectTransform>()->rect();  // canvas units
    int yellow = 0;
    // The rect is in canvas units, two to each pixel of this 540-wide picture, so canvas x 300 is
    // read at pixel 150.
    for (int y = static_cast<int>(title.y0 / 2); y < static_cast<int>(title.y1 / 2); ++y)
        for (int x = static_cast<int>(title.x0 / 2); x < static_cast<int>(title.x1 / 2); ++x) yellow += yellowish(paused.pixel(x, y));
    EXPECT_GT(yellow, 2000) << "PAUSED in yellow over the dimmed game";

    tap();
    // Waking takes two frames: the hold has ended after the first, and the screen must be gone
    // after the second.
    runFrames(1);
    EXPECT_FALSE(engine.held());
    runFrames(1);
    EXPECT_FALSE(shown(kPauseScreenName)) << "gone before the first frame of the run going on is drawn";
    for (int f = 0; f < 20; ++f) {
        runFrames(1);
        // Checked on each frame, since a jump could start and land again before a single check at
        // the end.
        EXPECT_EQ(car->GetJumpState(), JumpState::Ground) << "the waking tap is no jump, frame " << f;
    }
    EXPECT_GT(body->transform().position().x, start.x + 1) << "the run goes on";
}

TEST_F(PauseScreen, TheScreenStaysOverTheShopAndAfterALoad) {
    startGame();
    pauseUntilTap(engine);
    runFrames(2);
    engine.loadSceneNow(kShopScene);
    runFrames(2);
    EXPECT_TRUE(shown(kPauseScreenName)) << "kept across the load, still waiting";
    tap();
    runFrames(2);
    EXPECT_FALSE(shown(kPauseScreenName));
    // The first screen has been tapped away by now, so this pause cannot pass by finding it still
    // there.
    pauseUntilTap(engine);
    runFrames(1);
    EXPECT_TRUE(shown(kPauseScreenName)) << "and made again at the next pause";
}

} // namespace
} // namespace rr::test
