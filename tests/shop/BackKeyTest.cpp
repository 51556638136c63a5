// A quick press of the back key, down and up within one frame (the browser's back button sends
// it so, and a quick Escape can be as short), is answered on every screen that answers back.
#include "tests/shop/ShopFixture.h"

namespace rr::test {
namespace {

struct BackKey : ShopFixture {
    void quickBackPress() {
        engine.input().queueBackDown();
        engine.input().queueBackUp();
        frames(1);
    }
};

TEST_F(BackKey, AQuickPressLeavesTheShopFromEveryTabAndOverItsDialog) {
    const struct {
        const char* what;
        int tab;             // -1: the shop as it opens
        bool networkDialog;  // the dialog up over the list
    } cases[] = {{"as it opens", -1, false}, {"classic tab", 0, false}, {"sport tab", 1, false},
                 {"special tab", 2, false}, {"network dialog", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShopController& shop = openShop();
        if (c.tab >= 0) {
            ASSERT_TRUE(press(tab(std::array{"Normal", "Unique", "Special"}[static_cast<std::size_t>(c.tab)])));
        }
        if (c.networkDialog) shop.networkDialog->setActive(true);
        frames(1);
        ASSERT_EQ(engine.sceneIndex(), kShopScene);
        quickBackPress();
        EXPECT_EQ(engine.sceneIndex(), kGameScene);
    }
}

TEST_F(BackKey, AQuickPressOpensTheQuitDialogOnEveryScreenOfTheGameScene) {
    GameController* game = startWithTestPattern({{8, 0}});
    ASSERT_NE(game, nullptr);
    SceneObject* quit = at("Canvas/Quit");
    const auto quickBackOpensQuit = [&](const char* screen) {
        SCOPED_TRACE(screen);
        quit->setActive(false);
        quickBackPress();
        EXPECT_TRUE(quit->activeSelf());
    };
    quickBackOpensQuit("ready");
    ASSERT_TRUE(press("Canvas/Settings"));
    frames(30);
    quickBackOpensQuit("settings open");
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(5);
    quickBackOpensQuit("playing");
    ASSERT_TRUE(runUntil([&] { return game->m_gameState == GameState::EndFail; }, 600));
    quickBackOpensQuit("game over");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Fail/Restart"); }, 400));
    quickBackOpensQuit("game over with its restart button");
    live(game->networkDialog)->setActive(true);
    quickBackOpensQuit("network dialog");
    live(game->networkDialog)->setActive(false);

    ASSERT_TRUE(press("Canvas/Fail/Restart"));
    frames(2);
    ASSERT_TRUE(press("Canvas/TapToPlay"));
    frames(5);
    game->GameEndSuccess();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Success/Claim"); }, 600));
    quickBackOpensQuit("clear screen");
}

} // namespace
} // namespace rr::test
