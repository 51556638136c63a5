// The debug panel's fields and buttons, typed into the way a player does (focus, text, end of edit).

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CanvasChild.h"
#include "engine/ui/Text.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

// Provides DebugMode before the scene starts, so that the panel is up, and takes it back in
// TearDown, because the debug member is destroyed before the base fixture's engine. The tests
// submit text through enter.
struct DebugPanel : ServicesFixture {
    DebugMode debug{true};
    GameController* game = nullptr;

    void SetUp() override {
        engine.provide<DebugMode>(&debug);
        game = startGame();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override { engine.provide<DebugMode>(nullptr); }

    SceneObject* panel() { return at("Canvas/Debug"); }
    ui::InputField* field(std::string_view name) { return at(panel(), name)->getComponent<ui::InputField>(); }
    // The text counts when the edit ends, so blur is the step that submits it. setText alone
    // leaves the text in the field unsubmitted, which one test below makes use of.
    void enter(std::string_view name, const std::string& text) {
        ui::InputField* f = field(name);
        f->focus();
        f->setText(text);
        f->blur();
        frames(1);
    }
    // Empty when the score widget has no text component, so a comparison fails rather than
    // crashes.
    std::string label() {
        SceneObject* score = at("Canvas/Score");
        auto* t = score->getComponentInChildren<ui::Text>(true);
        return t ? t->text() : "";
    }
};

// Every widget of the ready screen that draws after the panel (on top of it) keeps off it.
TEST_F(DebugPanel, NothingDrawnLaterCoversItOnTheReadyScreen) {
    frames(30);
    SceneObject* canvas = at("Canvas");
    const ui::UiRect box = panel()->getComponent<ui::RectTransform>()->rect();
    // Children draw in order, so those after the panel's own index can cover it.
    for (int i = static_cast<int>(CanvasChild::Debug) + 1; i < canvas->childCount(); ++i) {
        SceneObject* w = canvas->child(i);
        if (!w->activeInHierarchy()) continue;
        auto* rt = w->getComponent<ui::RectTransform>();
        const ui::UiRect r = rt ? rt->rect() : ui::UiRect{};
        // Strict comparisons: a widget whose edge just touches the panel's, say one ending at x
        // 100 where the panel begins at 100, does not cover it.
        const bool covers = r.x0 < box.x1 && box.x0 < r.x1 && r.y0 < box.y1 && box.y0 < r.y1;
        EXPECT_FALSE(covers) << w->name() << " (" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1
                             << ") over the panel (" << box.x0 << ", " << box.y0 << ")-(" << box.x1 << ", " << box.y1 << ")";
    }
}

TEST_F(DebugPanel, IsShownFromTheStartWithDebug) {
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_TRUE(game->debugPanel().shownAtStart());
}

TEST_F(DebugPanel, TheLevelFieldTakesOnlyStagesOfTheTableAndAlwaysEmpties) {
    kv().setInt(Values::stage, 3);
    // Stage 3 is saved first so that a wrongly taken entry would show. 211 is one past the last
    // row, and 4x shows that a number with a tail is refused whole and not read as 4.
    for (const char* bad : {"300", "211", "-1", "abc", "", "4x"}) {
        enter("LevelInput", bad);
        EXPECT_EQ(kv().getInt(Values::stage), 3) << bad;
        EXPECT_EQ(field("LevelInput")->text(), "") << bad;
    }
    enter("LevelInput", "5");
    EXPECT_EQ(kv().getInt(Values::stage), 5);
    EXPECT_EQ(field("LevelInput")->text(), "");
    EXPECT_EQ(label(), "BONUS STAGE");
    EXPECT_EQ(game->m_gameState, GameState::Ready);
    enter("LevelInput", "210");  // the table's last row
    EXPECT_EQ(kv().getInt(Values::stage), 210);
    enter("LevelInput", "0");
    EXPECT_EQ(kv().getInt(Values::stage), 0);
    // The saved stage counts from 0 and the label from 1.
    EXPECT_EQ(label(), "1");
}

TEST_F(DebugPanel, ThePatternFieldsSetAndResetTheTestingMode) {
    enter("DifficultyInput", "3");
    EXPECT_TRUE(at(panel(), "IndexInput")->activeSelf());
    // A group alone starts nothing: the index field appears, and the testing mode waits for a
    // valid index.
    EXPECT_FALSE(game->m_isTestingLevel);
    enter("IndexInput", "9999");  // no such pattern: only the index field empties
    EXPECT_EQ(field("IndexInput")->text(), "");
    EXPECT_FALSE(game->m_isTestingLevel);
    enter("IndexInput", "0");
    EXPECT_TRUE(game->m_isTestingLevel);
    EXPECT_TRUE(game->m_isTestingSecondAlso);
    EXPECT_TRUE(game->m_isTestingCertainLevel);
    EXPECT_EQ(game->m_testingLevelDifficulty, 3);
    EXPECT_EQ(game->m_testingLevelIndex, 0);

    enter("DifficultyInput", "14");  // beyond the groups: the testing mode ends and the stage is rebuilt
    EXPECT_FALSE(game->m_isTestingLevel);
    EXPECT_FALSE(game->m_isTestingSecondAlso);
    EXPECT_FALSE(game->m_isTestingCertainLevel);
    EXPECT_EQ(field("DifficultyInput")->text(), "");
    EXPECT_FALSE(at(panel(), "IndexInput")->activeSelf());
    EXPECT_EQ(game->tower().floors().size(), 8u);
}

TEST_F(DebugPanel, AnIndexWithoutAReadableGroupResetsTheTestingMode) {
    enter("DifficultyInput", "3");
    enter("IndexInput", "0");
    ASSERT_TRUE(game->m_isTestingLevel);
    // A revived stage, set up again from the panel, is no revive any more.
    game->GameEndFail();
    // reviveRewarded is ignored unless the run is over, hence GameEndFail before it.
    game->reviveRewarded();
    ASSERT_TRUE(game->IsRevived());
    // Set without blur, so the group field's own handler does not run. The index entered next has
    // to read the group field itself, finds x there and resets.
    field("DifficultyInput")->setText("x");
    enter("IndexInput", "1");
    EXPECT_FALSE(game->m_isTestingLevel);
    EXPECT_FALSE(game->IsRevived());
    EXPECT_EQ(game->m_gameState, GameState::Ready);
}

TEST_F(DebugPanel, TheGemButtonAddsAHundredAndResetForgetsEverything) {
    kv().setInt(Values::gem, 20);
    kv().setInt(Values::stage, 4);
    ASSERT_TRUE(engine.find("Canvas/Debug/GetMoney")->getComponent<ui::Button>()->press());
    EXPECT_EQ(kv().getInt(Values::gem), 120);
    EXPECT_EQ(at("Canvas/Gem/Balance")->getComponent<ui::Text>()->text(), "120");
    ASSERT_TRUE(engine.find("Canvas/Debug/Reset")->getComponent<ui::Button>()->press());
    // The key itself must be gone: getInt would read 0 for a saved 0 as well.
    EXPECT_FALSE(kv().hasKey(Values::stage));
    EXPECT_EQ(at("Canvas/Gem/Balance")->getComponent<ui::Text>()->text(), "0");
}

} // namespace
} // namespace rr::test
