// The debug panel's fields and buttons, typed into the way a player does (focus, text, end of edit).

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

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
    ui::InputField* field(int i) { return panel()->child(i)->getComponent<ui::InputField>(); }
    void enter(int i, const std::string& text) {
        ui::InputField* f = field(i);
        f->focus();
        f->setText(text);
        f->blur();
        frames(1);
    }
    std::string label() {
        SceneObject* score = at("Canvas/Score");
        auto* t = score->getComponentInChildren<ui::Text>(true);
        return t ? t->text() : "";
    }
};

TEST_F(DebugPanel, IsShownFromTheStartWithDebug) {
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_TRUE(game->m_isDebuging);
}

TEST_F(DebugPanel, TheLevelFieldTakesOnlyStagesOfTheTableAndAlwaysEmpties) {
    kv().setInt(Values::stage, 3);
    for (const char* bad : {"300", "211", "-1", "abc", "", "4x"}) {
        enter(0, bad);
        EXPECT_EQ(kv().getInt(Values::stage), 3) << bad;
        EXPECT_EQ(field(0)->text(), "") << bad;
    }
    enter(0, "5");
    EXPECT_EQ(kv().getInt(Values::stage), 5);
    EXPECT_EQ(field(0)->text(), "");
    EXPECT_EQ(label(), "BONUS STAGE");
    EXPECT_EQ(game->m_gameState, GameState::Ready);
    enter(0, "210");  // the table's last row
    EXPECT_EQ(kv().getInt(Values::stage), 210);
    enter(0, "0");
    EXPECT_EQ(kv().getInt(Values::stage), 0);
    EXPECT_EQ(label(), "1");
}

TEST_F(DebugPanel, ThePatternFieldsSetAndResetTheTestingMode) {
    enter(2, "3");
    EXPECT_TRUE(panel()->child(3)->activeSelf());
    EXPECT_FALSE(game->m_isTestingLevel);
    enter(3, "9999");  // no such pattern: only the index field empties
    EXPECT_EQ(field(3)->text(), "");
    EXPECT_FALSE(game->m_isTestingLevel);
    enter(3, "0");
    EXPECT_TRUE(game->m_isTestingLevel);
    EXPECT_TRUE(game->m_isTestingSecondAlso);
    EXPECT_TRUE(game->m_isTestingCertainLevel);
    EXPECT_EQ(game->m_testingLevelDifficulty, 3);
    EXPECT_EQ(game->m_testingLevelIndex, 0);

    enter(2, "14");  // beyond the groups: the testing mode ends and the stage is rebuilt
    EXPECT_FALSE(game->m_isTestingLevel);
    EXPECT_FALSE(game->m_isTestingSecondAlso);
    EXPECT_FALSE(game->m_isTestingCertainLevel);
    EXPECT_EQ(field(2)->text(), "");
    EXPECT_FALSE(panel()->child(3)->activeSelf());
    EXPECT_EQ(game->floors().size(), 8u);
}

TEST_F(DebugPanel, AnIndexWithoutAReadableGroupResetsTheTestingMode) {
    game->m_isTestingLevel = true;
    ServicesProbe::revived(*game) = true;
    field(2)->setText("x");
    enter(3, "1");
    EXPECT_FALSE(game->m_isTestingLevel);
    EXPECT_FALSE(ServicesProbe::revived(*game));
}

TEST_F(DebugPanel, TheGemButtonAddsAHundredAndResetForgetsEverything) {
    kv().setInt(Values::gem, 20);
    kv().setInt(Values::stage, 4);
    ASSERT_TRUE(engine.find("Canvas/Debug/GetMoney")->getComponent<ui::Button>()->press());
    EXPECT_EQ(kv().getInt(Values::gem), 120);
    EXPECT_EQ(at("Canvas/Gem/Balance")->getComponent<ui::Text>()->text(), "120");
    ASSERT_TRUE(engine.find("Canvas/Debug/Reset")->getComponent<ui::Button>()->press());
    EXPECT_FALSE(kv().hasKey(Values::stage));
    EXPECT_EQ(at("Canvas/Gem/Balance")->getComponent<ui::Text>()->text(), "0");
}

} // namespace
} // namespace rr::test
