// The boost and slow boxes of the lower piece: made once, drawn anew at every stage start, one box
// per spot, the Back spot empty on odd stages.

#include <set>

#include "engine/base/Random.h"
#include "game/flow/BoostSlowBoxes.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

struct Boxes : CarFixture {
    SceneObject* boost(const BoostSlowBoxes& boxes, int spot) const { return live(boxes.boosts()[static_cast<std::size_t>(spot)]); }
    SceneObject* slow(const BoostSlowBoxes& boxes, int spot) const { return live(boxes.slows()[static_cast<std::size_t>(spot)]); }
    SceneObject* shown(const BoostSlowBoxes& boxes, int spot) const {
        return boost(boxes, spot)->activeSelf() ? boost(boxes, spot) : slow(boxes, spot)->activeSelf() ? slow(boxes, spot) : nullptr;
    }
    int shownCount(const BoostSlowBoxes& boxes, int spot) const {
        return int(boost(boxes, spot)->activeSelf()) + int(slow(boxes, spot)->activeSelf());
    }
    int shownCount(int spot) const { return shownCount(game->boxes(), spot); }
};

TEST_F(Boxes, FourBoxesAreMadeOnceAndReusedByEveryStage) {
    ASSERT_TRUE(start());
    ASSERT_EQ(game->boxes().boosts().size(), 2u);
    ASSERT_EQ(game->boxes().slows().size(), 2u);
    for (SceneObject* b : live(game->boxes().boosts())) EXPECT_EQ(b->tag(), "boostbox");
    for (SceneObject* b : live(game->boxes().slows())) EXPECT_EQ(b->tag(), "slowbox");
    const auto boosts = game->boxes().boosts();
    const std::size_t objects = engine.objectCount();
    game->InitializeGame();
    frames(1);
    EXPECT_EQ(game->boxes().boosts(), boosts);
    EXPECT_EQ(engine.objectCount(), objects);
}

// The first draw a picks the kinds: its bit 1 the Back spot (boost for 0 and 1), its bit 0 the
// Forward spot (boost for 0 and 2), so a = 1 and a = 2 put them the other way round. Then x and the
// height of each spot.
TEST_F(Boxes, EachSpotShowsOneBoxWhereTheDrawsPutIt) {
    ASSERT_TRUE(start());
    BoostSlowBoxes boxes(engine);
    boxes.make();
    ASSERT_EQ(boxes.boosts().size(), 2u);
    ASSERT_EQ(boxes.slows().size(), 2u);
    std::set<float> backHeights[6], forwardHeights[17];
    std::set<int> kinds;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const int a = Random(seed).range(0, 4);
        kinds.insert(a);
        engine.random().reseed(seed);
        boxes.draw();
        ASSERT_EQ(shownCount(boxes, 0), 1);
        ASSERT_EQ(shownCount(boxes, 1), 1);
        EXPECT_EQ(boost(boxes, 0)->activeSelf(), a == 0 || a == 1) << "a = " << a;
        EXPECT_EQ(boost(boxes, 1)->activeSelf(), a == 0 || a == 2) << "a = " << a;
        for (int spot : {0, 1})
            EXPECT_EQ(boost(boxes, spot)->transform().position(), slow(boxes, spot)->transform().position())
                << "both kinds of a spot stand at the same place";
        const Vec3 back = shown(boxes, 0)->transform().position();
        const Vec3 forward = shown(boxes, 1)->transform().position();
        EXPECT_EQ(back.z, -20.5f);
        EXPECT_EQ(forward.z, 0.5f);
        ASSERT_TRUE(back.x == 3 || back.x == 4 || back.x == 5) << back.x;
        ASSERT_TRUE(forward.x == 14 || forward.x == 15 || forward.x == 16) << forward.x;
        backHeights[int(back.x)].insert(back.y);
        forwardHeights[int(forward.x)].insert(forward.y);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(backHeights[3], (std::set<float>{2, 3, 4}));
    EXPECT_EQ(backHeights[4], (std::set<float>{2.5f}));
    EXPECT_EQ(backHeights[5], (std::set<float>{4, 5, 6}));
    EXPECT_EQ(forwardHeights[14], (std::set<float>{13, 14}));
    EXPECT_EQ(forwardHeights[15], (std::set<float>{13, 14}));
    EXPECT_EQ(forwardHeights[16], (std::set<float>{12.5f, 13, 14, 15}));
}

TEST_F(Boxes, OddStagesRunWithoutTheBackSpot) {
    ASSERT_TRUE(start());
    // Bonus stages carry no obstacles, so nothing but the stage's number takes a box away.
    for (auto [stage, backShown] : {std::pair{5, false}, {10, true}, {15, false}, {20, true}}) {
        store->setInt("Stage", stage);
        game->InitializeGame();
        EXPECT_EQ(shownCount(0), backShown ? 1 : 0) << "stage " << stage;
        EXPECT_EQ(shownCount(1), 1) << "stage " << stage;
    }
}

// A boost lasts three seconds and carries the car round corners into the next floors, where it
// meets obstacles too fast to jump them; a slow lasts one second. On stages with obstacles a box
// stays only where its buff is over before the car reaches the next obstacle.
TEST_F(Boxes, NoBoxLeavesTheCarBuffedAtAnObstacle) {
    ASSERT_TRUE(start());
    int slowsKept = 0;
    for (int stage : {0, 2, 7, 8, 51, 122}) {
        for (std::uint64_t seed = 1; seed <= 25; ++seed) {
            store->setInt("Stage", stage);
            engine.random().reseed(seed);
            game->InitializeGame();
            for (int spot : {0, 1}) {
                EXPECT_FALSE(boost(game->boxes(), spot)->activeSelf()) << "stage " << stage << " seed " << seed;
                SceneObject* slow = this->slow(game->boxes(), spot);
                if (!slow->activeSelf()) continue;
                ++slowsKept;
                const float along = spot == 0 ? slow->transform().position().x : 20 - slow->transform().position().x;
                const Floor& floor = game->tower().floors()[spot == 0 ? 0 : 2];
                for (const Obstacle& o : floor.Obstacles)
                    EXPECT_FALSE(o.posX > along - 1 && o.posX < along + 6) << "stage " << stage << " seed " << seed << " obstacle at " << o.posX;
            }
        }
    }
    EXPECT_GT(slowsKept, 0) << "a slow box before the first obstacles stays";
}

} // namespace
} // namespace rr::test
