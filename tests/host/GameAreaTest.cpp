#include <gtest/gtest.h>

#include "engine/host/GameArea.h"

namespace rr {
namespace {

struct LetterboxCase {
    int windowW, windowH;
    PixelRect expected;
};

TEST(GameArea, LetterboxKeepsPortraitNineBySixteenCentred) {
    const LetterboxCase cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact
        {1000, 960, {230, 0, 540, 960}},    // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // tall: bars top and bottom
        {1920, 1080, {656, 0, 608, 1080}},  // landscape monitor, 607.5 rounded
        {1, 1, {0, 0, 1, 1}},               // a tiny window still gets a pixel
        {0, 960, {}},                       // no window
        {540, -5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        PixelRect r = letterbox(c.windowW, c.windowH);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    EXPECT_EQ(letterbox(1000, 960, 0, 0), letterbox(1000, 960));  // a bad aspect is the default one
}

TEST(GameArea, WindowPointsMapToGameAreaPixels) {
    GameArea a = makeGameArea(1000, 960);
    auto p = toGameArea(a, 230.0f, 0.0f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 0.0f);
    EXPECT_EQ(p->y, 0.0f);
    p = toGameArea(a, 769.0f, 959.0f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 539.0f);
    EXPECT_EQ(p->y, 959.0f);
    // The bars and beyond are outside.
    for (float x : {0.0f, 229.0f, 770.0f, 999.0f, -5.0f, 2000.0f}) EXPECT_FALSE(toGameArea(a, x, 500.0f)) << x;
    EXPECT_FALSE(toGameArea(a, 500.0f, 960.0f));
    // Clamped onto the edge.
    Vec2 c = toGameAreaClamped(a, 100.0f, 2000.0f);
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 959.0f);
}

TEST(GameArea, HighDensityWindowsMapEventUnitsToPixels) {
    // Events come in window units, the game area is in drawable pixels (twice as many here).
    GameArea a = makeGameArea(500, 480, 1000, 960);
    EXPECT_EQ(a.rect, (PixelRect{230, 0, 540, 960}));
    auto p = toGameArea(a, 250.0f, 240.0f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 270.0f);
    EXPECT_EQ(p->y, 480.0f);
}

TEST(GameArea, TheViewportCountsFromTheBottom) {
    EXPECT_EQ(glViewportOf(makeGameArea(540, 1200)), (PixelRect{0, 120, 540, 960}));
    // 41 px of bars: 20 above, 21 below.
    EXPECT_EQ(letterbox(540, 1001), (PixelRect{0, 20, 540, 960}));
    EXPECT_EQ(glViewportOf(makeGameArea(540, 1001)), (PixelRect{0, 21, 540, 960}));
    EXPECT_EQ(glViewportOf(makeGameArea(1000, 960)), (PixelRect{230, 0, 540, 960}));
}

} // namespace
} // namespace rr
