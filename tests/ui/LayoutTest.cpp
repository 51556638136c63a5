/*
 * Checks the geometry that places widgets: how a canvas maps to screens of other shapes, and how a
 * rectangle follows from its parent, anchors, pivot, size, scale and offset. The fixture supplies
 * a canvas of 1080 by 1920 units with y pointing down, and expected corners are given in those
 * units. Rectangles are read straight after fields change, with no frame run in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/UiFixture.h"

namespace rr::test {
namespace {

::testing::AssertionResult near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    // A NaN coordinate fails the match, because its comparison with the tolerance is false.
    if (std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

::testing::AssertionResult near(ui::UiRect a, ui::UiRect b, float eps = 1e-3f) {
    if (std::fabs(a.x0 - b.x0) < eps && std::fabs(a.y0 - b.y0) < eps && std::fabs(a.x1 - b.x1) < eps &&
        std::fabs(a.y1 - b.y1) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x0 << ", " << a.y0 << ")-(" << a.x1 << ", " << a.y1 << ") vs ("
                                         << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

using LayoutTest = UiFixture;

TEST_F(LayoutTest, CanvasFitsPortraitScreensAndLetterboxesOthers) {
    struct Case {
        int w, h;
        float scale;
        Vec2 offset;
    };
    // The smaller of the two ratios sets the scale, and the offset halves what is left over. For
    // 1080 x 1080 the ratios are 1 and 0.5625; the canvas becomes 607.5 pixels wide, and (1080 -
    // 607.5) / 2 gives 236.25.
    const Case cases[] = {
        {1080, 1920, 1, {0, 0}},
        {540, 960, 0.5f, {0, 0}},
        {1080, 1080, 0.5625f, {236.25f, 0}},  // square: bars left and right
        {1080, 2400, 1, {0, 240}},             // tall phone: bars top and bottom
    };
    for (const auto& c : cases) {
        const ui::CanvasScaling s = canvas->scaling(c.w, c.h);
        EXPECT_FLOAT_EQ(s.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_TRUE(near(s.offset, c.offset)) << c.w << "x" << c.h;
        // The canvas centre is the screen centre, and the mapping goes both ways.
        EXPECT_TRUE(near(canvas->canvasToScreen({540, 960}, c.w, c.h), {c.w / 2.0f, c.h / 2.0f}));
        EXPECT_TRUE(near(canvas->screenToCanvas(canvas->canvasToScreen({12, 1900}, c.w, c.h), c.w, c.h), {12, 1900}));
    }
    // A screen without width has no usable scale, and the way back would divide by it, so the
    // origin is expected instead.
    EXPECT_EQ(canvas->scaling(0, 800).scale, 0);
    EXPECT_TRUE(near(canvas->screenToCanvas({10, 10}, 0, 800), {0, 0}));
}

TEST_F(LayoutTest, RectsFollowAnchorsPivotAndSizeFromTheTopLeft) {
    SceneObject* panel = engine.create("Panel", root());
    auto* p = panel->addComponent<ui::RectTransform>();
    p->stretch();
    p->sizeDelta = {-80, -80};  // 40 units of margin on every side
    EXPECT_TRUE(near(p->rect(), {40, 40, 1040, 1880}));

    auto* c = engine.create("Child", panel)->addComponent<ui::RectTransform>();
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        ui::UiRect expected;
    };
    // The panel runs from (40, 40) to (1040, 1880). In the bottom right case the anchor is (1040,
    // 1880), the position moves it to (1030, 1870), and a pivot of (1, 1) lets the 100 x 50 size
    // extend up and left from there, to (930, 1820).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 640, 1010}},
        {"top left corner, y down", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 60, 150, 110}},
        {"bottom right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {930, 1820, 1030, 1870}},
        {"stretched across the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {40, 40, 1040, 160}},
    };
    for (const auto& k : cases) {
        // One child serves all cases, so each case sets all five fields and inherits nothing from
        // the last.
        c->anchorMin = k.anchorMin, c->anchorMax = k.anchorMax, c->pivot = k.pivot;
        c->anchoredPosition = k.pos, c->sizeDelta = k.size;
        EXPECT_TRUE(near(c->rect(), k.expected)) << k.what;
    }
}

TEST_F(LayoutTest, ScaleAndOffsetActAboutThePivotAndCarryToChildren) {
    auto* parent = widget(root(), "Parent", {540, 960}, {400, 200})->getComponent<ui::RectTransform>();
    auto* child = engine.create("Child", &parent->object())->addComponent<ui::RectTransform>();
    child->stretch();
    // Unscaled, the parent spans 340 to 740 across and 860 to 1060 down. Halving about its centre
    // leaves 200 x 100 around the same point.
    parent->scale = {0.5f, 0.5f};
    EXPECT_TRUE(near(parent->rect(), {440, 910, 640, 1010}));
    EXPECT_TRUE(near(child->rect(), {440, 910, 640, 1010}));
    // The offset counts in canvas units and isn't halved by the parent's own scale: the left edge
    // goes from 440 to 540, the top from 910 to 860.
    parent->offset = {100, -50};
    EXPECT_TRUE(near(child->rect(), {540, 860, 740, 960}));
    EXPECT_TRUE(near(parent->canvasPosition(), {640, 910}));

    // Placing by canvas point (what flying gems use) lands the pivot there, scale and all.
    auto* gem = widget(&parent->object(), "Gem", {0, 0}, {40, 40})->getComponent<ui::RectTransform>();
    // The target lies 60 and 40 canvas units from the parent's top left corner at (540, 860),
    // which is 120 and 80 in the parent's own half-scaled units. Ignoring the parent's scale would
    // put the gem short of the point.
    gem->setCanvasPosition({600, 900});
    EXPECT_TRUE(near(gem->canvasPosition(), {600, 900}));
}

} // namespace
} // namespace rr::test
