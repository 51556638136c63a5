// What the follow camera shows a player on a 9:16 portrait screen, measured on the real scene through
// the real camera: at top speed at least 10 units of road ahead of the car on every side and through
// every corner, and the car never nearer than a tenth of the screen to an edge, also while a slow box
// hit in the air keeps it hanging there. No tree of the island stands in front of the car or that
// road, on the ready screen or in the run.

#include <algorithm>

#include "engine/render/Camera.h"
#include "tests/game/CameraSight.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

constexpr float kRoadAheadWanted = 10;
constexpr float kEdgeMargin = 0.1f;
constexpr float kTopSpeed = 10.5f;  // units/s along the side: the car rolls at about 11.6

struct CameraView : CarFixture {
    Camera* cam() { return findMainCamera(engine); }
    float alongSpeed() const { return std::fabs(dot(body->velocity(), path::travel(car->m_section))); }
    bool rollingFast() const { return car->m_jumpState == JumpState::Ground && alongSpeed() > kTopSpeed; }
};

TEST_F(CameraView, AtTopSpeedTenUnitsOfRoadAheadAreInSightOnEverySideAndCorner) {
    ASSERT_TRUE(start());
    clearObstacles();
    Random island(kIslandSeed);
    const std::vector<IslandTree> trees = islandTrees(island);
    frames(30);  // the ready screen
    int treeFrames = treeInTheWay(trees, *cam(), car->m_section, body->position(), kRoadAheadWanted);
    play();
    float leastRoad = 1e9f, leastMargin = 1;
    int fastFrames = 0, nearCorner = 0;
    bool sides[4] = {};
    for (int f = 0; f < 1200 && playing(); ++f) {
        frames(1);
        if (!playing()) break;
        const Vec3 c = body->position();
        // The camera eases in from the opening view over the first second.
        if (f > 60) leastMargin = std::min(leastMargin, carMargin(*cam(), c));
        treeFrames += treeInTheWay(trees, *cam(), car->m_section, c, roadInSight(*cam(), car->m_section, c, kRoadAheadWanted));
        if (!rollingFast()) continue;
        ++fastFrames;
        sides[static_cast<int>(car->m_section)] = true;
        if (car->remainingDistance() < kRoadAheadWanted) ++nearCorner;
        leastRoad = std::min(leastRoad, roadInSight(*cam(), car->m_section, c));
    }
    EXPECT_EQ(game->m_gameState, GameState::EndSuccess) << "the empty stage is driven to its end";
    ASSERT_GT(fastFrames, 300);
    EXPECT_GT(nearCorner, 100) << "corners are part of the measure";
    for (bool s : sides) EXPECT_TRUE(s);
    EXPECT_GE(leastRoad, kRoadAheadWanted);
    EXPECT_GE(leastMargin, kEdgeMargin);
    EXPECT_EQ(treeFrames, 0) << "frames with a tree in front of the car or the road ahead";
}

TEST_F(CameraView, ACarHangingAfterASlowBoxInTheAirStaysClearOfTheEdges) {
    ASSERT_TRUE(start());
    clearObstacles();
    // The Back spot's highest slow box, where a jump from the road meets it.
    for (ObjectHandle h : game->boxes().boosts()) live(h)->setActive(false);
    SceneObject* slow = live(game->boxes().slows()[0]);
    slow->transform().setPosition({5, 5, -20.5f});
    slow->setActive(true);
    play();
    ASSERT_TRUE(runUntil([&] { return car->m_section == Section::Back && car->m_jumpState == JumpState::Ground && body->position().x > 1.2f; }, 200));
    tap();
    float leastMargin = 1;
    bool slowed = false;
    for (int f = 0; f < 240 && playing(); ++f) {
        frames(1);
        slowed = slowed || car->DEBUFF == DebuffState::SLOW_DEBUFFED;
        leastMargin = std::min(leastMargin, carMargin(*cam(), body->position()));
    }
    EXPECT_TRUE(slowed) << "the jump meets the slow box";
    EXPECT_GE(leastMargin, kEdgeMargin);
}

} // namespace
} // namespace rr::test
