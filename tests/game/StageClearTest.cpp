// The end of a cleared stage on the real scene: the car drawn into the collapsing portal, the
// clear screen's count-up, the double offer, the flying gem images, the reward stored once (also at
// 10 frames a second), the next stage set up, and the stages past the table's end.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearRules.h"
#include "game/scenes/GameCanvas.h"
#include "game/services/AdManager.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

using Clear = ClearScreen::Step;

struct StageClear : CarFixture {
    double dt = 1.0 / 60.0;

    SceneObject* panel() const { return at("Canvas/Success"); }
    SceneObject* claim() const { return at("Canvas/Success/Claim"); }
    SceneObject* doubleButton() const { return at("Canvas/Success/Double"); }
    std::string counter() const { return at("Canvas/Success/Count/Counter")->getComponent<ui::Text>()->text(); }
    std::string balance() const { return at("Canvas/Gem/Balance")->getComponent<ui::Text>()->text(); }
    std::string textOf(SceneObject* o) const { return o->getComponentInChildren<ui::Text>(true)->text(); }
    SceneObject* portal() const { return at(game->tower().finish(), "Gate/Portal"); }
    /// The portal's swirl layer 0 to 3.
    SceneObject* swirl(int layer) const { return at(portal(), "Swirl" + std::to_string(layer)); }
    SceneObject* countPanel() const { return at("Canvas/Success/Count"); }

    void step() { engine.frame(dt); }

    int flying() const {
        int n = 0;
        for (int i = 0; i < live(game->clearScreen().parts.gemImages)->childCount(); ++i) n += live(game->clearScreen().parts.gemImages)->child(i)->activeSelf();
        return n;
    }

    /// Starts on the saved stage with a balance, plays, and ends the run cleared with `gems` collected.
    void clearStage(int stage, int balanceBefore, int gems) {
        store->setInt("Stage", stage);
        store->setInt("Gem", balanceBefore);
        ASSERT_TRUE(start());
        play();
        step();
        store->setInt("GET_GEM", gems);
        game->GameEndSuccess();
    }

    /// Frames until `done`, at most maxFrames; records each new counter text on the way.
    template <class Done>
    bool until(Done&& done, int maxFrames, std::vector<std::string>* counts = nullptr) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            step();
            if (counts && countPanel()->activeSelf() && (counts->empty() || counts->back() != counter()))
                counts->push_back(counter());
        }
        return done();
    }

    /// After the claim: frames until the next stage waits in Ready; the most images seen flying.
    int claimAndFinish() {
        int most = 0;
        until([&] {
            most = std::max(most, flying());
            return game->m_gameState == GameState::Ready;
        }, 1200);
        return most;
    }
};

std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
    return v;
}

TEST_F(StageClear, TwelveGemsClaimedCountUpFlyAndArePaidWithTheNextStage) {
    clearStage(7, 30, 12);
    const float away = distance(live(game->m_character)->transform().position(), swirl(0)->transform().position());
    ASSERT_TRUE(until([&] { return game->m_gameState == GameState::WAIT_FOR_INPUT; }, 200));
    // The car was drawn into the portal, which collapsed and fired the warp.
    EXPECT_LE(live(game->carParent)->transform().localScale().x, 0.1f);
    EXPECT_LE(swirl(0)->getComponent<ParticleSystem>()->startSize, 0.1f);
    EXPECT_LT(swirl(3)->getComponent<ParticleSystem>()->startSize, 0) << "applied as computed";
    EXPECT_TRUE(live(game->stageClear().warp)->getComponent<ParticleSystem>()->isPlaying());
    // 31 pulls of a tenth of the way each.
    EXPECT_NEAR(distance(live(game->m_character)->transform().position(), swirl(0)->transform().position()),
                away * std::pow(0.9f, 31.0f), 0.05f * away);

    std::vector<std::string> counts;
    ASSERT_TRUE(until([&] { return doubleButton()->activeSelf(); }, 200, &counts));
    EXPECT_EQ(counts, numbers(0, 12)) << "13 ticks";
    EXPECT_EQ(textOf(doubleButton()), "12 x 2 = 24");
    EXPECT_TRUE(at("Canvas/Success/Bonus")->activeSelf());
    EXPECT_TRUE(at("Canvas/Gem")->activeSelf());

    const int asked = findAdManager(engine)->doubleRewardRequests();
    ASSERT_TRUE(press(doubleButton()));
    EXPECT_EQ(findAdManager(engine)->doubleRewardRequests(), asked + 1);
    // A video that grants nothing leaves the claim, at the latest 1.5 s after the count.
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 95));
    ASSERT_TRUE(press(claim()));
    for (const char* hidden : {"Claim", "Bonus", "Count", "Double"}) EXPECT_FALSE(at(panel(), hidden)->activeSelf()) << hidden;

    EXPECT_EQ(claimAndFinish(), 12);
    EXPECT_EQ(store->getInt("Gem"), 42);
    EXPECT_EQ(store->getInt("Stage"), 8);
    EXPECT_EQ(store->getInt("GET_GEM"), 0);
    EXPECT_EQ(balance(), "42");
    EXPECT_EQ(flying(), 0);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(game->game_stage, 8);

    // While the next run waits the animation's objects are back at rest.
    step();
    EXPECT_EQ(live(game->carParent)->transform().localScale(), (Vec3{1, 1, 1}));
    const float rest[] = {6, 5, 2, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(swirl(i)->getComponent<ParticleSystem>()->startSize, rest[i]);
    EXPECT_EQ(game->stageClear().step(), rr::StageClear::Step::Init);

    const auto events = analyticsLines();
    const auto logged = [&](const std::string& part) {
        return std::any_of(events.begin(), events.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("\"event\":\"Success\",\"params\":{\"Level\":7}"));
    EXPECT_TRUE(logged("\"event\":\"D0_7\""));
}

TEST_F(StageClear, DoubledTwelveGemsCountOnToTwentyFourAndPayTwentyFour) {
    clearStage(3, 30, 12);
    ASSERT_TRUE(until([&] { return doubleButton()->activeSelf(); }, 400));
    game->doubleRewarded();  // what the doubling video's reward does while the double is on offer
    EXPECT_EQ(game->clearScreen().step(), Clear::DoubleReward);
    std::vector<std::string> counts;
    ASSERT_TRUE(until([&] { return flying() > 0; }, 200, &counts));
    EXPECT_EQ(counts, numbers(12, 24));
    EXPECT_EQ(store->getInt("GET_GEM"), 24);
    EXPECT_FALSE(doubleButton()->activeSelf());
    EXPECT_FALSE(claim()->activeSelf());
    EXPECT_TRUE(game->clearScreen().rewarded());
    // A claim now changes nothing: the doubled reward is already on its way.
    game->clearScreen().claim();

    EXPECT_EQ(claimAndFinish(), 24);
    EXPECT_EQ(store->getInt("Gem"), 54);
    EXPECT_EQ(store->getInt("Stage"), 4);
    EXPECT_EQ(balance(), "54");
    EXPECT_FALSE(game->clearScreen().rewarded());
}

TEST_F(StageClear, ADoublingRewardThatArrivesLateChangesNothing) {
    clearStage(3, 30, 12);
    ASSERT_TRUE(until([&] { return doubleButton()->activeSelf(); }, 400));
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 400));
    ASSERT_TRUE(press(claim()));
    game->doubleRewarded();  // the video ended after the claim
    EXPECT_NE(game->clearScreen().step(), Clear::DoubleReward);
    EXPECT_EQ(claimAndFinish(), 12);
    EXPECT_EQ(store->getInt("Gem"), 42);

    // During the next run, and on its clear screen, the late reward does not disturb the payout.
    play();
    step();
    game->doubleRewarded();
    store->setInt("GET_GEM", 5);
    game->GameEndSuccess();
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 600));
    ASSERT_TRUE(press(claim()));
    EXPECT_EQ(claimAndFinish(), 5);
    EXPECT_EQ(store->getInt("Gem"), 47);
}

TEST_F(StageClear, NoGemsOffersTheClaimAtOnceAndKeepsTheBalance) {
    clearStage(4, 30, 0);
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 200));
    frames(30);
    EXPECT_EQ(game->clearScreen().step(), Clear::GemIncrease) << "it waits for the claim";
    EXPECT_FALSE(countPanel()->activeSelf()) << "no count-up";
    EXPECT_FALSE(doubleButton()->activeSelf());
    ASSERT_TRUE(press(claim()));
    EXPECT_EQ(claimAndFinish(), 0);
    EXPECT_EQ(store->getInt("Gem"), 30);
    EXPECT_EQ(store->getInt("Stage"), 5);
}

TEST_F(StageClear, PastTheTablesEndTheStageKeepsRisingOnTheLastRow) {
    const int last = kStageRowCount - 1;
    clearStage(last, 0, 1);
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 400));
    EXPECT_EQ(textOf(at("Canvas/Success/Title")), "MORE LEVEL COMING SOON!");
    EXPECT_EQ(textOf(claim()), "TAP TO PLAY AGAIN!");
    ASSERT_TRUE(press(claim()));
    claimAndFinish();
    EXPECT_EQ(store->getInt("Stage"), last + 1) << "clearing the last row saves the next stage";
    EXPECT_EQ(store->getInt("Gem"), 1);
    EXPECT_EQ(game->game_stage, last + 1);
    // Stage 211 is a normal stage on the last row's groups, not a replay of bonus stage 210.
    EXPECT_FALSE(game->isBonusStage());
    ASSERT_EQ(game->tower().floors().size(), 8u);
    for (const Floor& f : game->tower().floors())
        EXPECT_EQ(f.patternDifficulty, game->tower().stagePatterns()[last][static_cast<std::size_t>(f.number - 1)]);

    // Its clear still says more are coming, and the next one is saved again.
    play();
    step();
    game->GameEndSuccess();
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 400));
    EXPECT_EQ(textOf(at("Canvas/Success/Title")), "MORE LEVEL COMING SOON!");
    ASSERT_TRUE(press(claim()));
    claimAndFinish();
    EXPECT_EQ(store->getInt("Stage"), last + 2);
}

TEST_F(StageClear, EveryFifthStagePastTheTableIsABonusStageOnTheLastRow) {
    store->setInt("Stage", 215);
    ASSERT_TRUE(start());
    EXPECT_TRUE(game->isBonusStage());
    EXPECT_EQ(textOf(at("Canvas/Score")), "BONUS STAGE");
    store->setInt("Stage", 216);
    ASSERT_TRUE(start());
    EXPECT_FALSE(game->isBonusStage());
    EXPECT_EQ(textOf(at("Canvas/Score")), "216");
}

TEST_F(StageClear, AClearWithNoGemsAfterADoubledClearStartsFromItsOwnValues) {
    clearStage(3, 30, 12);
    ASSERT_TRUE(until([&] { return doubleButton()->activeSelf(); }, 400));
    game->doubleRewarded();
    claimAndFinish();
    ASSERT_EQ(store->getInt("Gem"), 54);
    play();
    step();
    game->GameEndSuccess();  // no gem picked up on this run
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 400));
    frames(10);
    EXPECT_FALSE(at("Canvas/Success/Bonus")->activeSelf()) << "no offer to double nothing";
    EXPECT_FALSE(countPanel()->activeSelf()) << "no count of the last clear";
    EXPECT_FALSE(doubleButton()->activeSelf());
    EXPECT_EQ(counter(), "0");
    ASSERT_TRUE(press(claim()));
    claimAndFinish();
    EXPECT_EQ(store->getInt("Gem"), 54);
}

TEST_F(StageClear, PatternTestingShowsTapToPlayAndReportsNothing) {
    ASSERT_TRUE(start({{12, 0}}, [](GameController& g) { g.m_isTestingLevel = true; }));
    play();
    step();
    game->GameEndSuccess();
    ASSERT_TRUE(until([&] { return game->m_gameState == GameState::WAIT_FOR_INPUT; }, 200));
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(textOf(at("Canvas/Success/Title")), "");
    EXPECT_EQ(textOf(claim()), "TAP TO PLAY!");
    for (const std::string& line : analyticsLines()) EXPECT_EQ(line.find("Success"), std::string::npos) << line;
}

TEST_F(StageClear, AtTenFramesASecondThePayoutIsStillTheWholeReward) {
    dt = 0.1;
    clearStage(6, 30, 12);
    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 200));
    ASSERT_TRUE(press(claim()));
    ASSERT_TRUE(until([&] { return game->clearScreen().step() == Clear::SaveDelay; }, 200));
    EXPECT_GT(flying(), 0) << "at this rate images are still on their way when the reward is stored";
    EXPECT_EQ(store->getInt("Gem"), 42);
    // The counter never catches up during the save step: paying what it shows would lose gems.
    int shownLast = 0;
    until([&] {
        if (game->clearScreen().step() != Clear::SaveDelay) return true;
        shownLast = std::stoi(balance());
        return false;
    }, 100);
    EXPECT_LT(shownLast, 42);
    claimAndFinish();
    EXPECT_EQ(store->getInt("Gem"), 42);
    EXPECT_EQ(balance(), "42");
    EXPECT_EQ(store->getInt("Stage"), 7);
}

/// What the save file holds now, read through a connection of its own.
std::map<std::string, int> fileHolds(KeyValueStore& store, const std::filesystem::path& dir) {
    EXPECT_TRUE(store.waitForSaves(std::chrono::seconds(5)));
    Log quiet;
    quiet.setEcho(false);
    std::map<std::string, int> out;
    for (const auto& e : KeyValueStore::open(dir / "save.db", quiet)->entries())
        if (e.isInt) out[e.key] = e.intValue;
    return out;
}

TEST_F(StageClear, TheClearIsSavedAsOwedAtOnceAndItsPayoutAndAdvanceAreOneSave) {
    std::vector<std::map<std::string, int>> written;
    std::map<std::string, int> writing;
    store->setSaveObserver([&](KeyValueStore::SavePhase phase, std::string_view values) {
        if (phase == KeyValueStore::SavePhase::Writing) {
            writing.clear();
            const nlohmann::json all = nlohmann::json::parse(values);
            for (const auto& [key, value] : all.items())
                if (value.is_number_integer()) writing[key] = value.get<int>();
        } else if (phase == KeyValueStore::SavePhase::Written) {
            written.push_back(writing);
        }
    });
    clearStage(7, 30, 12);
    // The moment the car reaches the portal, before any clear screen: the stage and its gems are owed.
    auto now = fileHolds(*store, dir);
    EXPECT_EQ(now["OWED_STAGE"], 8);
    EXPECT_EQ(now["OWED_GEM"], 12);
    EXPECT_EQ(now["Stage"], 7);
    EXPECT_EQ(now["Gem"], 30);

    ASSERT_TRUE(until([&] { return claim()->activeSelf(); }, 400));
    ASSERT_TRUE(press(claim()));
    claimAndFinish();
    now = fileHolds(*store, dir);
    EXPECT_EQ(now["Gem"], 42);
    EXPECT_EQ(now["Stage"], 8);
    EXPECT_EQ(now["AchievementGem"], 12);
    EXPECT_EQ(now.count("OWED_STAGE") + now.count("OWED_GEM"), 0u) << "settled";
    store->setSaveObserver({});  // the writer is done (fileHolds waited): its list is read here alone
    // No save ever held the reward without the advance, or the advance without the reward.
    for (const auto& save : written) {
        const bool paid = save.at("Gem") == 42, advanced = save.at("Stage") == 8;
        EXPECT_EQ(paid, advanced) << "a save with Gem " << save.at("Gem") << " and Stage " << save.at("Stage");
        if (paid) {
            EXPECT_EQ(save.count("OWED_STAGE"), 0u);
        }
    }
}

TEST_F(StageClear, AStartAfterASessionEndedOnTheClearScreenPaysTheClearOnce) {
    store->setInt("Stage", 7);
    store->setInt("Gem", 30);
    store->setInt("AchievementGem", 100);
    store->setInt("OWED_STAGE", 8);
    store->setInt("OWED_GEM", 12);
    store->setInt("GET_GEM", 24);  // a doubling was granted: the clear still pays its own gems
    store->save();
    ASSERT_TRUE(start());
    EXPECT_EQ(game->game_stage, 8);
    EXPECT_EQ(textOf(at("Canvas/Score")), "8");
    auto now = fileHolds(*store, dir);
    EXPECT_EQ(now["Gem"], 42);
    EXPECT_EQ(now["Stage"], 8);
    EXPECT_EQ(now["AchievementGem"], 112);
    EXPECT_EQ(now.count("OWED_STAGE") + now.count("OWED_GEM"), 0u);
    ASSERT_TRUE(start());  // the next start finds nothing owed
    EXPECT_EQ(fileHolds(*store, dir)["Gem"], 42);
    EXPECT_EQ(game->game_stage, 8);
}

TEST(ClearRules, TheStageAfterAClearIsTheNextOneWithoutEnd) {
    struct Case {
        int shown, next;
    };
    for (Case c : {Case{1, 2}, Case{7, 8}, Case{209, 210}, Case{210, 211}, Case{500, 501}, Case{-3, 0},
                   Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}})
        EXPECT_EQ(stageAfterClear(c.shown), c.next) << c.shown;
}

TEST(ClearRules, DayEventsAreSampledByStage) {
    for (int s : {1, 19, 20, 24, 38, 42, 72, 110, 160, 200}) EXPECT_TRUE(sampledStageEvent(s)) << s;
    for (int s : {21, 25, 41, 70, 111, 161, 195}) EXPECT_FALSE(sampledStageEvent(s)) << s;
}

TEST_F(StageClear, TheGemStorageHoldsTwiceTheMostAStageCanGive) {
    ASSERT_TRUE(start());
    EXPECT_EQ(live(game->clearScreen().parts.gemImages)->childCount(), kGemImageCount);
    EXPECT_GE(kGemImageCount, 2 * mostGemsOfAStage(game->tower().stagePatterns(), game->b_bonusPatternGroups));
    // A bonus stage counts the largest pattern of each floor's group.
    std::vector<BonusGemsPatternGroup> groups(kObstacleGroupCount);
    for (auto& g : groups) g.bonusPatterns = {BonusGemPattern{std::vector<Vec2>(3)}, BonusGemPattern{std::vector<Vec2>(9)}};
    EXPECT_EQ(mostGemsOfAStage(game->tower().stagePatterns(), groups), 8 * 9);
}

} // namespace
} // namespace rr::test
