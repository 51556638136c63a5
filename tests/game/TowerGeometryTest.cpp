/*
 * Checks the tower's layout arithmetic on tables of worked cases, without an engine or a scene. A
 * place is given by its side, 0 to 3 for back, right, forward and left, by its piece, 0 for the
 * lower and 1 for the upper, and by the distance along that side. Each test feeds its rows to
 * plain functions and compares the results, positions within 0.0001 and choices exactly. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "game/level/TowerGeometry.h"

namespace rr {
namespace {

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(TowerGeometry, ObstaclesStandInsideTheWallOfTheirSide) {
    struct Case {
        const char* what;
        int side, piece;
        Vec2 point;
        Vec3 position, euler;
        AxisLocks lock;
    };
    // The heights follow 0.4 + 5 * side + 20 * piece + x / 4 + y. For the forward side at x 5, y 2
    // that is 0.4 + 10 + 0 + 1.25 + 2 = 13.65.
    const Case cases[] = {
        {"right, lower piece, at the start corner", 1, 0, {0, 0}, {19.7f, 5.4f, -20}, {90, 0, 90}, {true, false, false}},
        {"left, upper piece, at the start corner", 3, 1, {0, 0}, {0.3f, 35.4f, 0}, {90, 0, 90}, {true, false, false}},
        {"back, x 3", 0, 0, {3, 0}, {3, 1.15f, -19.7f}, {90, 0, 0}, {false, false, true}},
        {"forward, x 5, y 2", 2, 0, {5, 2}, {15, 13.65f, -0.3f}, {90, 0, 0}, {false, false, true}},
        {"left, x 20 (top of the ramp)", 3, 0, {20, 0}, {0.3f, 20.4f, -20}, {90, 0, 90}, {true, false, false}},
        {"back of the upper piece, x 10, y 3.5", 0, 1, {10, 3.5f}, {10, 26.4f, -19.7f}, {90, 0, 0}, {false, false, true}},
    };
    for (const auto& c : cases) {
        ObstaclePlacement p = obstaclePlacement(c.side, c.piece, c.point);
        expectNear(p.position, c.position, c.what);
        expectNear(p.euler, c.euler, c.what);
        // The locked axis is the one that crosses the wall: x on the right and left sides, z on
        // the back and forward sides.
        EXPECT_EQ(p.lock, c.lock) << c.what;
    }
    // The worked examples hold exactly in single precision.
    EXPECT_EQ(obstaclePlacement(1, 0, {0, 0}).position, (Vec3{19.7f, 5.4f, -20}));
    EXPECT_EQ(obstaclePlacement(3, 1, {0, 0}).position, (Vec3{0.3f, 35.4f, 0}));
}

TEST(TowerGeometry, TallerPointsShowTallerModels) {
    struct Case {
        float y;
        int variant;
    };
    // The rows stand on both sides of each change of model: between 3 and 3.5, 5 and 5.5, and 7
    // and 7.5. -1 stands for the main model.
    const Case cases[] = {{0, -1}, {3, -1}, {3.5f, 0}, {5, 0}, {5.5f, 1}, {7, 1}, {7.5f, 2}};
    for (const auto& c : cases) EXPECT_EQ(obstacleVariant(c.y), c.variant) << "y " << c.y;
}

TEST(TowerGeometry, NameLabelsFaceOutFromTheirSide) {
    struct Case {
        int side, piece;
        float along;
        int rise;
        Vec3 position, euler;
    };
    // The height is built as for obstacles, with the rise in place of y: 3.5 + 0.4 + 1 = 4.9 in
    // the first row. At 23.5 along, x runs past the corner to -3.5, but the ramp's share stays at
    // the 5 it has at 20.
    const Case cases[] = {
        {0, 0, 14, 1, {14, 4.9f, -20.01f}, {0, 0, 12.5f}},
        {1, 0, 20, 2, {20.01f, 12.4f, 0}, {0, -90, 12.5f}},
        {2, 1, 23.5f, 1, {-3.5f, 36.4f, 0.01f}, {0, 180, 12.5f}},
        {3, 1, 16, 2, {-0.01f, 41.4f, -16}, {0, 90, 12.5f}},
    };
    for (const auto& c : cases) {
        TowerTextPlacement p = towerTextPlacement(c.side, c.piece, c.along, c.rise);
        expectNear(p.position, c.position, "label");
        expectNear(p.euler, c.euler, "label");
    }
    expectNear(towerTextIconPosition(5), {-4.9f, 0.565f, 0}, "icon of a 5-letter name");
}

TEST(TowerGeometry, GemTableByStageBand) {
    // Per stage: lower piece Back, Right, Forward, Left, then the upper piece's.
    struct Case {
        int stage;
        bool on[8];
    };
    // The last two rows are stages on which no gem is shown at all.
    const Case cases[] = {
        {7, {false, true, false, true, true, false, true, false}},
        {46, {true, true, true, false, false, true, false, true}},
        {91, {false, true, false, true, false, false, true, true}},
        {131, {false, true, false, true, false, true, true, false}},
        {171, {false, true, false, true, true, true, false, false}},
        {5, {false, false, false, false, false, false, false, false}},
        {40, {false, false, false, false, false, false, false, false}},
    };
    // i / 4 gives the piece and i % 4 the side, matching the order of the columns: i = 6 is the
    // forward side of the upper piece.
    for (const auto& c : cases)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(towerGemOn(c.stage, i / 4, i % 4), c.on[i]) << "stage " << c.stage << " gem " << i;
}

TEST(TowerGeometry, EndlessTowerDifficulty) {
    // Mostly the floors where the difficulty goes up, with some just before a change: 6 still
    // gives 4 and 7 gives 5. The last pair shows that it stays at 13 far above floor 45.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 4}, {7, 5}, {9, 5}, {10, 6}, {14, 6},
                                         {15, 7}, {24, 8}, {29, 9}, {34, 10}, {39, 11}, {44, 12}, {45, 13}, {400, 13}};
    for (auto [n, g] : cases) EXPECT_EQ(infiniteDifficulty(n), g) << "floor " << n;
}

} // namespace
} // namespace rr
