// Tests that play the game the way the README shows: the runtime's driver presses the widgets by
// the paths `--input press` uses and checks what is shown.

#include <string>

#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

using PlayByPath = GameFixture;

TEST_F(PlayByPath, TapToPlayStartsTheRunAndTheCarJumpsOnATap) {
    rt.loadScene(kGameScene);
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    ASSERT_TRUE(runUntil([&] { return rt.engine.resolve(rt.game()->charController)->isReadyToRoll(); }, 120));
    tap();
    EXPECT_TRUE(runUntil([&] { return rt.engine.resolve(rt.game()->charController)->GetJumpState() == JumpState::FirstJumping; }, 3));
}

TEST_F(PlayByPath, AMissingWidgetFailsNamingItsPath) {
    rt.loadScene(kGameScene);
    EXPECT_TRUE(shown("Canvas/TapToPlay"));
    const ::testing::AssertionResult pressed = press("Canvas/NoSuchButton");
    EXPECT_FALSE(pressed);
    EXPECT_NE(std::string(pressed.message()).find("Canvas/NoSuchButton"), std::string::npos) << pressed.message();
    EXPECT_FALSE(shown("Canvas/NoSuchButton"));
    EXPECT_EQ(rt.at("Canvas/NoSuchButton"), nullptr);
}

} // namespace
} // namespace rr::test
