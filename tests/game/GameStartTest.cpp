// Scene start and the level setup of the real game scene, run headless.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/StagePatternBuilder.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

// A missing object or label yields the marker "<no text>" instead of a null dereference, so a
// comparison with the expected label fails with a readable value.
std::string textOf(SceneObject* o) {
    auto* t = o ? o->getComponentInChildren<ui::Text>(true) : nullptr;
    return t ? t->text() : "<no text>";
}

// Gives one entry per built floor, in the tower's order. Compared with rowOf it therefore checks
// the number of floors as well as each group. A stage without floors gives an empty list.
std::vector<int> groupsOf(const GameController& g) {
    std::vector<int> groups;
    for (const Floor& f : g.tower().floors()) groups.push_back(f.patternDifficulty);
    return groups;
}

// The row indexes the table directly, without a range check, so it must be a real row. The -1 that
// marks a bonus stage below would become a huge index. The entries are copied into a vector so
// that they compare directly with groupsOf.
std::vector<int> rowOf(int row) {
    auto table = StagePatternBuilder::BuildStagePattern();
    return {table[static_cast<std::size_t>(row)].begin(), table[static_cast<std::size_t>(row)].end()};
}

// Counts by each object's own active flag. The pointers are read unchecked, so pass a list from
// live(), which leaves out objects that have gone.
int activeCount(const std::vector<SceneObject*>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](SceneObject* o) { return o->activeSelf(); }));
}

using GameStart = GameFixture;

TEST_F(GameStart, AFreshInstallWaitsReadyOnStageOne) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    // startGame has already run one frame, so the checks below see the scene after 60.
    frames(59);
    EXPECT_EQ(stats.state, "Ready");
    EXPECT_EQ(g->m_gameState, GameState::Ready);
    EXPECT_EQ(g->game_stage, 1);
    EXPECT_EQ(textOf(at("Canvas/Score")), "1");
    EXPECT_EQ(textOf(at("Canvas/Gem/Balance")), "0");
    EXPECT_EQ(GameControllerProbe::carNumber(*g), 0);
    EXPECT_FALSE(g->debugPanel().shownAtStart());
    EXPECT_EQ(groupsOf(*g), rowOf(0));
    int texts = activeCount(live(g->pools().texts()));
    EXPECT_GE(texts, 8);
    EXPECT_LE(texts, 24);
    EXPECT_TRUE(at("Canvas/TapToPlay")->activeSelf());
    EXPECT_FALSE(at("Canvas/Slider")->activeSelf());
    EXPECT_EQ(store->getString("FirstLoadDateTime"), "2026-12-23 09:30:00");
    EXPECT_EQ(store->getInt("Day"), 0);
    EXPECT_EQ(store->getInt("GET_GEM"), 0);
    auto lines = analyticsLines();
    // Other events may stand in the log here; only the first-day event must appear exactly once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"event\":\"D0\"") != std::string::npos; }),
              1);
}

TEST_F(GameStart, TheFirstDayIsLoggedWithoutNetworkToo) {
    // The network has to go before startGame, because the first-day event is logged during the
    // start itself.
    network.setReachable(false);
    ASSERT_TRUE(startGame());
    auto lines = analyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"event\":\"D0\""), std::string::npos);
}

TEST_F(GameStart, SavedStagesSelectTheirRowAndOutOfTableSavesTheNearest) {
    // Shown numbers divisible by 5 are bonus stages: their rows serve the gem patterns, so they
    // build no obstacle floors; the progress share still comes from their row.
    struct Case {
        int saved;
        // The row can differ from the saved number: 211 and 301 both build row 210, while their
        // labels still show 211 and 301.
        int row;  // -1: a bonus stage
        const char* label;
    };
    const Case cases[] = {{2, 2, "2"},   {5, -1, "BONUS STAGE"}, {209, 209, "209"}, {210, -1, "BONUS STAGE"},
                          {211, 210, "211"}, {301, 210, "301"}};
    for (const auto& c : cases) {
        // Saved before startGame, because the level setup in its first frame picks the row from
        // the store.
        store->setInt("Stage", c.saved);
        GameController* g = startGame();
        ASSERT_TRUE(g);
        if (c.row >= 0)
            EXPECT_EQ(groupsOf(*g), rowOf(c.row)) << "saved " << c.saved;
        else
            EXPECT_TRUE(g->tower().floors().empty()) << "saved " << c.saved;
        // One floor of eight is 0.125, which a float holds exactly, so plain equality works. It is
        // expected on bonus stages too, although they build no floors.
        EXPECT_EQ(g->progressBar().floorShare(), 0.125f);
        EXPECT_EQ(textOf(at("Canvas/Score")), c.label);
        // Next case: a fresh level setup on the same controller.
        engine.forEachObject([&](SceneObject& o) {
            // Only objects without a parent are passed to destroy. Nothing obtained from g may be
            // used after this; the next case takes its controller from a new startGame.
            if (!o.parent()) engine.destroy(&o);
        });
        frames(1);
    }
}

TEST_F(GameStart, ANegativeSavedStageReadsAsTheFirstStage) {
    store->setInt("Stage", -4);
    GameController* g = startGame();
    ASSERT_TRUE(g);
    frames(10);
    EXPECT_FALSE(g->tower().floors().empty()) << "row 0 is built, not nothing";
    EXPECT_EQ(g->game_stage, 1) << "shown as level 1";
    EXPECT_EQ(g->m_gameState, GameState::Ready);
    // The negative value is treated like a missing key, which is why the stage is 1 and row 0 is
    // built, as on a fresh install.
    EXPECT_TRUE(log.contains("saved key \"Stage\" holds -4, outside 0 to 2147483647; it is read as absent"));
}

TEST_F(GameStart, ABonusStageShowsItsLabelAndNoObstacles) {
    store->setInt("Stage", 5);
    GameController* g = startGame();
    ASSERT_TRUE(g);
    EXPECT_EQ(textOf(at("Canvas/Score")), "BONUS STAGE");
    ASSERT_TRUE(g->m_scoreFontMaterial);
    EXPECT_EQ(g->m_scoreFontMaterial->enabledKeywords().size(), 7u);
    EXPECT_TRUE(g->tower().floors().empty());
    EXPECT_TRUE(g->pools().obstacles().empty());  // the bonus gem pool is made instead
    EXPECT_EQ(activeCount(live(g->pools().texts())), 0);
    // A gem is hidden through its renderer's enabled flag, so the object's active flag would not
    // answer this check.
    for (SceneObject* gem : live(g->tower().gems())) {
        auto* r = gem->getComponentInChildren<MeshRenderer>(true);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->enabled());
    }
}

TEST_F(GameStart, TowerGemsFollowTheStageTable) {
    struct Case {
        int saved;
        // Entries 0 to 3 are the lower gems and 4 to 7 the upper ones, each in the order Back,
        // Right, Forward, Left. Stage 7 is thus true at 1 and 3 (lower Right, Left) and at 4 and 6
        // (upper Back, Forward).
        bool on[8];
    };
    // Stage 7: lower Right and Left, upper Back and Forward. Stage 46: lower Back, Right and Forward,
    // upper Right and Left; the lower Back gem still never shows, its object is inactive.
    const Case cases[] = {{7, {false, true, false, true, true, false, true, false}},
                          {46, {true, true, true, false, false, true, false, true}}};
    for (const auto& c : cases) {
        store->setInt("Stage", c.saved);
        GameController* g = startGame();
        ASSERT_TRUE(g);
        ASSERT_EQ(g->tower().gems().size(), 8u);
        for (int i = 0; i < 8; ++i) {
            auto* r = live(g->tower().gems()[static_cast<std::size_t>(i)])->getComponentInChildren<MeshRenderer>(true);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->enabled(), c.on[i]) << "stage " << c.saved << " gem " << i;
        }
        EXPECT_FALSE(live(g->tower().gems()[0])->activeSelf());
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        frames(1);
    }
}

TEST_F(GameStart, LevelSetupsReuseTheFinishObjectAndTheMarkFollowsTheBalance) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    SceneObject* finish = g->tower().finish();
    ASSERT_TRUE(finish);
    // A second setup on the same scene: the finish must be the same object, and the count below
    // shows that no other root of that name was added.
    g->InitializeGame();
    EXPECT_EQ(g->tower().finish(), finish);
    int finishes = 0;
    engine.forEachObject([&](SceneObject& o) { finishes += o.name() == finish->name() && !o.parent(); });
    EXPECT_EQ(finishes, 1);

    ASSERT_TRUE(live(g->mainExclamationMark));
    store->setInt("Gem", 100);
    // With cars 1 and 2 set, car 3 decides the mark: 100 gems are too few, and exactly 180 is
    // enough.
    for (int car : {1, 2}) store->setInt("UNLOCK_C" + std::to_string(car), 10);
    // The mark is worked out again inside this call, so it has to follow each change to the store;
    // no frame is needed before the check.
    g->userGetCarList();
    EXPECT_FALSE(live(g->mainExclamationMark)->activeSelf());  // car 3 costs 180
    store->setInt("Gem", 180);
    g->userGetCarList();
    EXPECT_TRUE(live(g->mainExclamationMark)->activeSelf());
    // With all nine cars set there is nothing left to buy, so even a large balance must not show
    // the mark.
    for (int car = 1; car <= 9; ++car) store->setInt("UNLOCK_C" + std::to_string(car), 10);
    store->setInt("Gem", 100000);
    g->userGetCarList();
    EXPECT_FALSE(live(g->mainExclamationMark)->activeSelf());
}

TEST_F(GameStart, ABadPatternFileStopsTheGameWithItsReason) {
    std::filesystem::create_directories(dir / "content");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene reads it. It holds a single group, hence "found 1" in the expected message.
    std::ofstream(dir / "content" / "obstacle_patterns.json") << "{\"groups\": [{\"patterns\": [{\"obstacles\": [[4, 0]]}]}]}";
    ::setenv("RAMPART_CONTENT_DIR", (dir / "content").c_str(), 1);
    // The tower is built in startGame's first frame, so the variable must be set until this
    // returns. It is cleared straight afterwards to keep later tests in the process off this
    // folder.
    GameController* g = startGame();
    ::unsetenv("RAMPART_CONTENT_DIR");
    ASSERT_TRUE(g);
    frames(3);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(log.contains("cannot build the tower: " + (dir / "content" / "obstacle_patterns.json").string() +
                             ": expected 14 groups (0 to 13), found 1"));
    EXPECT_TRUE(g->tower().floors().empty());
    EXPECT_EQ(stats.state, "None");
}

TEST_F(GameStart, ASecondControllerRemovesItself) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    SceneObject* second = engine.create("GameController");
    second->addComponent<GameController>();
    // The second controller goes during these frames, so the pointer to its object is not used
    // after them.
    frames(2);
    EXPECT_EQ(liveController(engine), g);
    int controllers = 0;
    engine.forEachObject([&](SceneObject& o) { controllers += o.getComponent<GameController>() != nullptr; });
    EXPECT_EQ(controllers, 1);
}

TEST_F(GameStart, TapToPlayAndItsHintLeaveTheCarInSight) {
    GameController* game = startGame();
    ASSERT_TRUE(game);
    frames(30);  // the camera has settled on the start
    const Camera* camera = findMainCamera(engine);
    ASSERT_TRUE(camera);
    // The car's screen box (canvas units: the canvas is 1080 x 1920), from a box around its body.
    const Vec3 car = live(game->m_character)->transform().position();
    // The bounds start inside out, so the first projected corner replaces all four. All eight
    // corners of the box are projected, since under perspective any of them can be the outermost.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float dx : {-1.2f, 1.2f})
        for (float dy : {-0.6f, 1.0f})
            for (float dz : {-1.2f, 1.2f}) {
                const Vec3 p = camera->worldToScreenPoint(car + Vec3{dx, dy, dz}, 1080, 1920);
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
    // The car's box must reach into the screen's width; a car off to the side would make every
    // part count as apart.
    ASSERT_GT(x1, 0.0f);
    ASSERT_LT(x0, 1080.0f);
    SceneObject* panel = at("Canvas/TapToPlay");
    for (const char* part : {"Prompt", "Hint", "Hand"}) {
        const ui::UiRect r = panel->childNamed(part)->getComponent<ui::RectTransform>()->rect();
        // Two boxes are apart when one ends before the other begins on either axis. The
        // comparisons are strict, so edges that just touch count as covering the car.
        const bool apart = r.x1 < x0 || x1 < r.x0 || r.y1 < y0 || y1 < r.y0;
        EXPECT_TRUE(apart) << part << " " << r.y0 << ".." << r.y1 << " covers the car at " << y0 << ".." << y1;
    }
}

} // namespace
} // namespace rr::test
