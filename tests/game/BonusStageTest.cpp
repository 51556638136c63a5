// Bonus stages on the real game scene headless: the floors' gem patterns by the stage table, where
// the gems stand, the draw's memory across the bonus stages of a scene, the bonus gem pool, and the
// car collecting the gems up to the stage's end.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "game/level/ObstaclePatternFile.h"
#include "game/names/Values.h"
#include "tests/game/CarFixture.h"
#include "tests/support/AllocCounter.h"

namespace rr::test {
namespace {

/// Every group 1 to 13 holding these patterns (position 0 stays empty, as in the content file).
std::vector<BonusGemsPatternGroup> groupsOf(const std::vector<std::vector<Vec2>>& patterns) {
    BonusGemsPatternGroup group;
    for (const auto& p : patterns) group.bonusPatterns.push_back(BonusGemPattern{p});
    std::vector<BonusGemsPatternGroup> groups(14, group);
    groups[0] = {};
    return groups;
}

// A null object or one without a MeshRenderer counts as off, so an EXPECT_FALSE on this also
// passes for those.
bool rendererOn(const SceneObject* o) {
    const auto* r = o ? o->getComponent<MeshRenderer>() : nullptr;
    return r && r->enabled();
}

// Counts the gems listed on the floors, not the pool, which can hold spare ones.
int placedGems(const GameController& g) {
    int n = 0;
    for (const BonusFloor& f : g.bonusGems().floors()) n += static_cast<int>(f.bonusGems.size());
    return n;
}

struct BonusStage : CarFixture {
    // The groups are handed over in the startGame callback. With none given the list is left empty
    // there, and the game fills it itself: the first test reads its patterns back from
    // b_bonusPatternGroups.
    GameController* startOnStage(int stage, const std::vector<BonusGemsPatternGroup>& groups = {}) {
        store->setInt(Values::stage, stage);
        game = startGame([&](GameController& g) { g.b_bonusPatternGroups = groups; });
        return game;
    }
    /// The next stage's level setup, as the stage-clear sequence runs it.
    void nextStage(int stage) {
        // The stage number has to be in the store first, because InitializeGame sets up whichever
        // stage it finds there.
        store->setInt(Values::stage, stage);
        game->InitializeGame();
    }
};

TEST_F(BonusStage, Stage5DrawsItsFloorsFromTheTableAndPlacesTheGemsOnTheDrivingLine) {
    ASSERT_NE(startOnStage(5), nullptr);
    ASSERT_TRUE(game->isBonusStage());
    const auto& floors = game->bonusGems().floors();
    ASSERT_EQ(floors.size(), 8u);
    // The expected group of each floor, floor 1 first: three floors from group 1, then five from
    // group 2.
    const int groups[8] = {1, 1, 1, 2, 2, 2, 2, 2};
    for (std::size_t i = 0; i < 8; ++i) {
        const BonusFloor& f = floors[i];
        EXPECT_EQ(f.number, static_cast<int>(i) + 1);
        EXPECT_EQ(f.patternDifficulty, groups[i]) << "floor " << f.number;
        const auto& pattern = game->b_bonusPatternGroups[static_cast<std::size_t>(f.patternDifficulty)]
                                  .bonusPatterns[static_cast<std::size_t>(f.patternIndex)]
                                  .bonusGems;
        ASSERT_EQ(f.bonusGems.size(), pattern.size()) << "floor " << f.number;
        // Four floors make one turn round the tower, the sides of one piece. Floor 7 has i = 6, so
        // it is side 2 of piece 1.
        const int side = static_cast<int>(i) % 4, piece = static_cast<int>(i) / 4;
        for (std::size_t j = 0; j < pattern.size(); ++j) {
            const Vec2 p = pattern[j];
            // The height adds the pattern's y, 5 per side, 20 per piece, the ramp's climb of 5
            // over 20 units, and 0.4 of lift. A point (10, 1) on floor 7 gives 1 + 10 + 20 + 2.5 +
            // 0.4 = 33.9.
            const float h = p.y + 5.0f * side + 20.0f * piece + 5.0f * std::clamp(p.x / 20.0f, 0.0f, 1.0f) + 0.4f;
            // The pattern's x runs along a different axis or direction on each side, so that each
            // side starts at the corner where the one before ended. The fixed coordinate keeps the
            // gems half a unit outside the 20 by 20 square.
            const Vec3 expected[4] = {{p.x, h, -20.5f}, {20.5f, h, p.x - 20}, {20 - p.x, h, 0.5f}, {-0.5f, h, -p.x}};
            const SceneObject* gem = live(f.bonusGems[j].obj);
            ASSERT_NE(gem, nullptr);
            EXPECT_TRUE(gem->activeSelf());
            EXPECT_TRUE(rendererOn(gem));
            // posX keeps the x of the pattern, not the world x, which differs on three of the four
            // sides.
            EXPECT_FLOAT_EQ(f.bonusGems[j].posX, p.x);
            const Vec3 at = gem->transform().position();
            EXPECT_NEAR(at.x, expected[side].x, 1e-4f) << "floor " << f.number << " gem " << j;
            EXPECT_NEAR(at.y, expected[side].y, 1e-4f) << "floor " << f.number << " gem " << j;
            EXPECT_NEAR(at.z, expected[side].z, 1e-4f) << "floor " << f.number << " gem " << j;
        }
    }
    // No obstacles and no shown tower gems on a bonus stage.
    EXPECT_TRUE(game->tower().floors().empty());
    for (const SceneObject* o : live(game->pools().obstacles())) EXPECT_FALSE(o->activeSelf());
    for (const SceneObject* gem : live(game->tower().gems())) EXPECT_FALSE(rendererOn(gem));
}

// Each group holds a single pattern, so the draw has no choice and every floor carries the same
// two points.
TEST_F(BonusStage, CornerPointsLandWhereTheSidesMeet) {
    // (0, 0) on the lower Back side and (20, 2) on the upper Forward side (floor 7).
    ASSERT_NE(startOnStage(5, groupsOf({{{0, 0}, {20, 2}}})), nullptr);
    const auto& floors = game->bonusGems().floors();
    ASSERT_EQ(floors.size(), 8u);
    EXPECT_EQ(live(floors[0].bonusGems[0].obj)->transform().position(), (Vec3{0, 0.4f, -20.5f}));
    const Vec3 upper = live(floors[6].bonusGems[1].obj)->transform().position();
    EXPECT_FLOAT_EQ(upper.x, 0);
    // 2 from the pattern, 10 for side 2, 20 for the upper piece, 5 for the full climb at x = 20,
    // and 0.4 of lift.
    EXPECT_FLOAT_EQ(upper.y, 37.4f);
    EXPECT_FLOAT_EQ(upper.z, 0.5f);
}

TEST_F(BonusStage, ConsecutiveFloorsOfAGroupNeverShareAPatternAcrossBonusStages) {
    // Two patterns a group: each draw that follows one of the same group has exactly one choice.
    ASSERT_NE(startOnStage(10, groupsOf({{{5, 0}}, {{6, 0}}})), nullptr);
    std::set<int> lastOfTen;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        // Reseeding changes the draws to come, while the game object, and with it the memory of
        // the last pattern, lives on through all the seeds.
        engine.random().reseed(seed);
        nextStage(10);
        // Taken as a copy, because setting up stage 15 replaces the floors that a reference would
        // show.
        const auto ten = game->bonusGems().floors();
        nextStage(15);
        const auto& fifteen = game->bonusGems().floors();
        ASSERT_EQ(ten.size(), 8u);
        ASSERT_EQ(fifteen.size(), 8u);
        // Row 10 ends on group 2 and row 15 starts with it: the draw remembers across the stages.
        ASSERT_EQ(ten[7].patternDifficulty, 2);
        ASSERT_EQ(fifteen[0].patternDifficulty, 2);
        EXPECT_NE(ten[7].patternIndex, fifteen[0].patternIndex) << "seed " << seed;
        lastOfTen.insert(ten[7].patternIndex);
        for (const auto* stage : {&ten, &fifteen})
            for (std::size_t i = 1; i < 8; ++i) {
                // Pattern indices only compare within one group; where the group changes, the same
                // index means another pattern.
                if ((*stage)[i].patternDifficulty != (*stage)[i - 1].patternDifficulty) continue;
                EXPECT_NE((*stage)[i].patternIndex, (*stage)[i - 1].patternIndex) << "seed " << seed << " floor " << i + 1;
            }
    }
    // Guards the check above: if stage 10 ended on the same pattern for every seed, a fixed start
    // of stage 15 could pass without any memory.
    EXPECT_EQ(lastOfTen.size(), 2u) << "both patterns end stage 10 for some seed";
}

TEST_F(BonusStage, APoolMadeOnDemandKeepsItsGemsForTheNextBonusStage) {
    ASSERT_NE(startOnStage(4), nullptr);
    EXPECT_TRUE(game->bonusGems().pool().empty()) << "a scene that starts on a normal stage makes no bonus gems";

    nextStage(5);
    const int first = placedGems(*game);
    ASSERT_GT(first, 0);
    // The pool was empty before this stage, so its size must equal the number of gems placed.
    EXPECT_EQ(static_cast<int>(game->bonusGems().pool().size()), first) << "every gem made on demand, one per shortfall";
    std::set<const SceneObject*> placed;
    for (const BonusFloor& f : game->bonusGems().floors())
        for (const BonusGem& g : f.bonusGems) placed.insert(live(g.obj));
    EXPECT_EQ(static_cast<int>(placed.size()), first) << "no gem is placed twice";

    // A collected gem keeps its place in the pool (active, renderer off) until the next stage start.
    SceneObject* collected = live(game->bonusGems().floors()[0].bonusGems[0].obj);
    // Puts the gem by hand into the state a collected one has, so that the setups below must turn
    // its renderer on again.
    collected->getComponent<MeshRenderer>()->setEnabled(false);
    const std::vector<ObjectHandle> before = game->bonusGems().pool();
    int largest = first;
    for (int i = 0; i < 6; ++i) {
        nextStage(5);
        largest = std::max(largest, placedGems(*game));
        // The pool only grows to the largest stage so far: stages of 30, 28 and 33 gems would
        // leave it at 30, 30 and 33. As it is never smaller than the first stage, the comparison
        // below stays within its range.
        ASSERT_EQ(static_cast<int>(game->bonusGems().pool().size()), largest);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), game->bonusGems().pool().begin())) << "the old gems are kept";
    }
    EXPECT_TRUE(rendererOn(collected));
    // No gem may be left active but invisible; a spare one is inactive.
    for (const SceneObject* gem : live(game->bonusGems().pool())) EXPECT_TRUE(rendererOn(gem) || !gem->activeSelf());

    nextStage(6);
    for (const SceneObject* gem : live(game->bonusGems().pool())) {
        EXPECT_FALSE(gem->activeSelf()) << "a normal stage places no bonus gems";
        EXPECT_TRUE(rendererOn(gem));
    }
}

TEST_F(BonusStage, AScenePoolStartsWithThirtyTwoAndGrowsByItsShortfall) {
    // 40 gems a floor: 320 for the stage.
    std::vector<Vec2> forty;
    // The x values run from 0 to 19.5, which keeps all 40 gems on the side's 20 units.
    for (int i = 0; i < 40; ++i) forty.push_back({0.5f * static_cast<float>(i), 0});
    ASSERT_NE(startOnStage(5, groupsOf({{{3, 0}}, {{4, 0}}})), nullptr);
    // This scene starts on a bonus stage and so gets its stock up front, unlike one that starts on
    // a normal stage and makes gems only on demand.
    EXPECT_EQ(game->bonusGems().pool().size(), 32u) << "8 gems placed, 32 pooled";
    // Both patterns are the same, so the total is 8 times 40 whatever is drawn. With 32 gems in
    // the pool, the setup has to make the missing 288.
    game->b_bonusPatternGroups = groupsOf({forty, forty});
    nextStage(5);
    EXPECT_EQ(game->bonusGems().pool().size(), 320u);
    game->b_bonusPatternGroups = groupsOf({{{3, 0}}, {{4, 0}}});
    nextStage(5);
    EXPECT_EQ(game->bonusGems().pool().size(), 320u) << "the pool never shrinks";
    EXPECT_EQ(placedGems(*game), 8);
}

TEST_F(BonusStage, AWarmBonusSetupAllocatesNothing) {
    ASSERT_NE(startOnStage(5), nullptr);
    // These runs warm up the pool and the containers, so that what is measured later is a repeat
    // and not first-time growth.
    for (int i = 0; i < 3; ++i) game->InitializeGame();
    // The same seed is set before the rehearsal and before the counted run. Both draw the same
    // numbers, so the counted run should need no more room than the rehearsal already took.
    engine.random().reseed(7);
    game->InitializeGame();
    engine.random().reseed(7);
    startCountingAllocations();
    game->InitializeGame();
    EXPECT_EQ(stopCountingAllocations(), 0);
}

TEST_F(BonusStage, ABadGemPatternFileStopsTheGameNamingThePlace) {
    const auto content = dir / "content";
    std::filesystem::create_directories(content);
    // The folder replaces the whole content directory, so the obstacle patterns must be there too,
    // or the bonus file would not be the one to fail.
    std::filesystem::copy_file(obstaclePatternFile(), content / "obstacle_patterns.json");
    // Group 7's gem at y 9 is higher than any jump reaches.
    std::string groups = "{\"groups\":[";
    // Only group 7 is bad, although stage 5 draws from groups 1 and 2 alone: the whole file is
    // checked, not just the groups in use.
    for (int g = 1; g <= 13; ++g) {
        if (g > 1) groups += ",";
        groups += g == 7 ? "{\"patterns\":[{\"gems\":[[3,0],[4,9]]}]}" : "{\"patterns\":[{\"gems\":[[3,0]]}]}";
    }
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game reads it.
    std::ofstream(content / "bonus_patterns.json") << groups << "]}";
    ::setenv("RAMPART_CONTENT_DIR", content.c_str(), 1);
    store->setInt(Values::stage, 5);
    // The variable is set only around this call, and the checks come after it is cleared: a failed
    // ASSERT returns at once and would otherwise leave it set for later tests.
    GameController* g = startGame();
    ::unsetenv("RAMPART_CONTENT_DIR");
    ASSERT_TRUE(g);
    frames(3);
    EXPECT_TRUE(engine.quitRequested());
    // Groups are named by their number from 1, patterns and points by their index from 0, so the
    // gem [4,9] is point 1 of pattern 0.
    EXPECT_TRUE(log.contains("cannot build the tower: " + (content / "bonus_patterns.json").string() +
                             ": group 7, pattern 0, point 1: y is 9, outside 0 to 8"));
    EXPECT_TRUE(g->bonusGems().floors().empty());
}

TEST_F(BonusStage, TheCarCollectsTheGemsOfEveryFloorAndClearsTheStageAfterTheEighth) {
    // A line on the road along each side, collected by driving.
    std::vector<Vec2> line;
    // Gives x = 2, 6, 10, 14 and 18: five gems a floor, the 5 in the totals below.
    for (int x = 2; x <= 18; x += 4) line.push_back({static_cast<float>(x), 0});
    ASSERT_NE(startOnStage(5, groupsOf({line, line})), nullptr);
    // startOnStage sets game but not car, so the fixture's car is looked up here before the drive
    // starts.
    car = live(game->m_character)->getComponent<CharacterControl>();
    ASSERT_NE(car, nullptr);
    play();
    // Any end of play stops the wait, a crash included, so the next check has to tell which one it
    // was. The limit ends a run that never finishes.
    ASSERT_TRUE(runUntil([&] { return game->m_gameState != GameState::Playing; }, 2400));
    EXPECT_EQ(game->m_gameState, GameState::EndSuccess);
    EXPECT_EQ(game->GetCurrentBonusFloor(), 8);
    EXPECT_TRUE(game->isLastBonusFloor());
    // The tower's own last-floor test stays false here, since a bonus stage has no tower floors;
    // the bonus floors are counted separately.
    EXPECT_FALSE(game->IsLastFloor());
    EXPECT_EQ(store->getInt(Values::USER_GET_GEMS), 8 * 5);
    EXPECT_EQ(stats.gemsCollected, 8 * 5);
    for (const BonusFloor& f : game->bonusGems().floors())
        for (const BonusGem& g : f.bonusGems) {
            EXPECT_TRUE(live(g.obj)->activeSelf()) << "a collected gem stays in place until the next stage";
            EXPECT_FALSE(rendererOn(live(g.obj)));
        }
}

} // namespace
} // namespace rr::test
