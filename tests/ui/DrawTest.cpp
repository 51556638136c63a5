/*
 * Checks the quads that ui::buildDrawList makes from a widget tree: their order, rectangles,
 * texture coordinates and colours, for images, partial fills and text. A test places widgets in
 * canvas units, calls draw() and reads list.quads, then changes a property and draws again. The
 * canvas is drawn at half scale on a 540 x 960 screen, so expected pixels are half the canvas
 * numbers. Each draw() refills the one list, so references to quads must not be used after the
 * next call. The last test runs input, animation and drawing together and counts heap allocations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Animation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDraw.h"
#include "tests/support/AllocCounter.h"
#include "tests/ui/UiFixture.h"

namespace rr::test {
namespace {

// Compares with a tolerance because tints and alphas are multiplied as floats. A NaN channel fails
// every comparison, so it never passes as equal.
bool sameColor(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}

::testing::AssertionResult at(const UiQuad& q, float x0, float y0, float x1, float y1, float eps = 1e-3f) {
    if (std::fabs(q.x0 - x0) < eps && std::fabs(q.y0 - y0) < eps && std::fabs(q.x1 - x1) < eps && std::fabs(q.y1 - y1) < eps)
        return ::testing::AssertionSuccess();
    // Prints the actual edges, as a bare false would not tell which of the four was off.
    return ::testing::AssertionFailure() << "quad (" << q.x0 << ", " << q.y0 << ")-(" << q.x1 << ", " << q.y1 << ")";
}

::testing::AssertionResult uvs(const UiQuad& q, float u0, float v0, float u1, float v1, float eps = 1e-5f) {
    if (std::fabs(q.u0 - u0) < eps && std::fabs(q.v0 - v0) < eps && std::fabs(q.u1 - u1) < eps && std::fabs(q.v1 - v1) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "uv (" << q.u0 << ", " << q.v0 << ")-(" << q.u1 << ", " << q.v1 << ")";
}

struct DrawTest : UiFixture {
    UiDrawList list;
    void SetUp() override {
        UiFixture::SetUp();
        // The same size that draw() passes, so touches and drawing agree on the scale between
        // canvas and screen.
        engine.input().setScreenSize(540, 960);
    }
    void draw() {
        list.clear();
        ui::buildDrawList(engine, 540, 960, list);
    }
};

TEST_F(DrawTest, ParentsThenChildrenInScreenPixels) {
    // Two levels under the root plus a later sibling: the expected order is background, its child
    // panel, then the video, so later quads paint over earlier ones.
    SceneObject* bg = engine.create("Background", root());
    bg->addComponent<ui::RectTransform>()->stretch();
    bg->addComponent<ui::Image>()->color = {1, 0, 0, 1};
    SceneObject* panel = widget(bg, "Panel", {540, 960}, {200, 100});
    auto* panelImage = panel->addComponent<ui::Image>();
    panelImage->color = {0, 1, 0, 0.5f};
    rr::Image sprite(4, 4);
    auto* raw = widget(root(), "Video", {100, 100}, {100, 100})->addComponent<ui::RawImage>();
    raw->texture = &sprite;
    raw->uvRect = {0.25f, 0, 0.75f, 1};

    draw();
    ASSERT_EQ(list.quads.size(), 3u);
    const UiQuad& a = list.quads[0];
    EXPECT_TRUE(at(a, 0, 0, 540, 960));
    EXPECT_TRUE(sameColor(a.color, {1, 0, 0, 1}));
    EXPECT_EQ(a.texture, nullptr);
    const UiQuad& b = list.quads[1];
    // Centre (540, 960) halves to (270, 480) and size 200 x 100 to 100 x 50, giving 220..320 by
    // 455..505.
    EXPECT_TRUE(at(b, 220, 455, 320, 505));
    EXPECT_TRUE(sameColor(b.color, {0, 1, 0, 0.5f}));
    const UiQuad& c = list.quads[2];
    EXPECT_EQ(c.texture, &sprite);
    EXPECT_TRUE(uvs(c, 0.25f, 0, 0.75f, 1));
    EXPECT_TRUE(at(c, 25, 25, 75, 75));

    // Hidden things draw nothing; tint and group alpha multiply in.
    panel->setActive(false);
    // Two ways of hiding are covered: the panel's whole object is made inactive, while only the
    // image component of the video is disabled.
    raw->setEnabled(false);
    draw();
    EXPECT_EQ(list.quads.size(), 1u);
    panel->setActive(true);
    panel->getComponent<ui::RectTransform>()->alpha = 0.5f;
    panelImage->setTint({0.5f, 0.5f, 0.5f, 1});
    draw();
    ASSERT_EQ(list.quads.size(), 2u);
    // Green is 1 * 0.5 from the tint; alpha is 0.5 from the colour, times 1 from the tint, times
    // 0.5 from the transform.
    EXPECT_TRUE(sameColor(list.quads[1].color, {0, 0.5f, 0, 0.25f}));
    // The video is still disabled, so the one quad left is the panel: a transparent image does not
    // hide its children, unlike the alpha of a transform.
    bg->getComponent<ui::Image>()->color.a = 0;
    draw();
    EXPECT_EQ(list.quads.size(), 1u) << "fully transparent images are skipped";
}

TEST_F(DrawTest, LinearFillsCutTheQuadAndItsTexture) {
    auto* img = widget(root(), "Bar", {540, 960}, {400, 200})->addComponent<ui::Image>();  // screen 170..370 x 430..530
    rr::Image sprite(8, 8);
    img->sprite = &sprite;
    struct Case {
        ui::FillMethod method;
        ui::FillOrigin origin;
        float amount;
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    // The quad and its texture range are cut by the same share, so the picture is cropped, not
    // squeezed. A quarter from the left keeps 50 of 200 pixels, 170..220, with u 0..0.25; from the
    // right it keeps 320..370 with u 0.75..1. Screen y grows downwards, so the bottom half is
    // 480..530 with v 0.5..1.
    const Case cases[] = {
        {ui::FillMethod::Horizontal, ui::FillOrigin::Left, 0.25f, 170, 430, 220, 530, 0, 0, 0.25f, 1},
        {ui::FillMethod::Horizontal, ui::FillOrigin::Right, 0.25f, 320, 430, 370, 530, 0.75f, 0, 1, 1},
        {ui::FillMethod::Vertical, ui::FillOrigin::Bottom, 0.5f, 170, 480, 370, 530, 0, 0.5f, 1, 1},
        {ui::FillMethod::Horizontal, ui::FillOrigin::Left, 7.0f, 170, 430, 370, 530, 0, 0, 1, 1},  // clamped
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method, img->fillOrigin = c.origin, img->fillAmount = c.amount;
        draw();
        ASSERT_EQ(list.quads.size(), 1u);
        const UiQuad& q = list.quads[0];
        EXPECT_TRUE(at(q, c.x0, c.y0, c.x1, c.y1)) << c.amount;
        EXPECT_TRUE(uvs(q, c.u0, c.v0, c.u1, c.v1)) << c.amount;
    }
    // An empty fill yields no quad at all, rather than one of zero width.
    img->fillAmount = 0;
    draw();
    EXPECT_TRUE(list.quads.empty());
}

TEST_F(DrawTest, RadialFillCoversItsShareOnTheRightSide) {
    auto* ring = widget(root(), "Ring", {540, 960}, {400, 400})->addComponent<ui::Image>();  // screen 170..370 x 380..580
    ring->fillMethod = ui::FillMethod::Radial360;
    ring->fillOrigin = ui::FillOrigin::RadialTop;
    // The ring's square in screen pixels: 400 canvas units are 200 pixels a side.
    const float full = 200.0f * 200.0f;
    for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 0.97f}) {
        ring->fillAmount = amount;
        for (bool clockwise : {true, false}) {
            ring->fillClockwise = clockwise;
            draw();
            // The test does not fix how the sector is split into quads, only their summed area and
            // where they lie. At 0.25 the sum should be 10000 of 40000 pixels, give or take 800.
            float area = 0;
            bool rightOnly = true, leftOnly = true, inside = true;
            for (const UiQuad& q : list.quads) {
                area += (q.x1 - q.x0) * (q.y1 - q.y0);
                // 270 is the centre line of the ring, and the small slack absorbs float rounding.
                rightOnly = rightOnly && q.x0 >= 270 - 1e-3f;
                leftOnly = leftOnly && q.x1 <= 270 + 1e-3f;
                inside = inside && q.x0 >= 170 - 1e-3f && q.x1 <= 370 + 1e-3f && q.y0 >= 380 - 1e-3f && q.y1 <= 580 + 1e-3f;
            }
            EXPECT_TRUE(inside) << amount;
            EXPECT_NEAR(area / full, amount, 0.02f) << amount << (clockwise ? " cw" : " ccw");
            // From the top, clockwise runs down the right side first; counter-clockwise the left.
            if (amount <= 0.5f) {
                EXPECT_TRUE(clockwise ? rightOnly : leftOnly) << amount;
            }
        }
    }
}

TEST_F(DrawTest, TextDrawsGlyphsFromTheAtlasWithMarkupColours) {
    SceneObject* o = widget(root(), "Score", {540, 960}, {800, 200});
    auto* text = o->addComponent<ui::Text>();
    text->setText("<color=#FF0000>12</color> x <b>2</b>");
    text->color = {1, 1, 1, 0.5f};

    draw();
    EXPECT_TRUE(list.quads.empty()) << "no font: nothing drawn";

    Font* font = systemFont();
    ASSERT_NE(font, nullptr);
    // Text finds its font through the engine, so the same widget starts drawing once one is
    // provided.
    engine.provide<Font>(font);
    draw();
    // "12", "x", "2" drawn twice for bold.
    ASSERT_EQ(list.quads.size(), 5u);
    for (const UiQuad& q : list.quads) EXPECT_EQ(q.texture, &font->atlas());
    // The markup gives red, green and blue, while the alpha of 0.5 still comes from the text's own
    // colour.
    EXPECT_TRUE(sameColor(list.quads[0].color, {1, 0, 0, 0.5f}));
    EXPECT_TRUE(sameColor(list.quads[1].color, {1, 0, 0, 0.5f}));
    EXPECT_TRUE(sameColor(list.quads[2].color, {1, 1, 1, 0.5f}));
    EXPECT_EQ(text->plainText(), "12 x 2");

    // Alignment: left starts at the rect, centred sits about the middle, right ends at the edge.
    text->setText("MAX");
    text->fontSize = 80;
    // The font size is in canvas units, so the measured width is too, and is halved for the
    // screen. The text box is 400 pixels wide about x = 270, so it spans 70..470.
    const float width = font->measure("MAX", 80).x * 0.5f;  // screen pixels at half scale
    struct Case {
        ui::HAlign h;
        float left;
    };
    for (const Case& c : {Case{ui::HAlign::Left, 70}, Case{ui::HAlign::Centre, 270 - width / 2}, Case{ui::HAlign::Right, 470 - width}}) {
        text->hAlign = c.h;
        draw();
        ASSERT_EQ(list.quads.size(), 3u);
        // Four pixels of slack, because a glyph's ink need not begin exactly where its advance box
        // does.
        EXPECT_NEAR(list.quads[0].x0, c.left, 4.0f) << static_cast<int>(c.h);
        EXPECT_LT(list.quads[0].x0, list.quads[2].x0);
    }
    text->vAlign = ui::VAlign::Bottom;
    draw();
    // The box ends at 480 + 50 = 530. The baseline lies above that by the part of the line height
    // below the ascent, halved for the screen, and the M stands on the baseline.
    EXPECT_NEAR(list.quads[0].y1, 530 - (font->lineHeight(80) - font->ascent(80)) * 0.5f, 4.0f);

    text->setText("\xFF\xFE<color=#zz>bad");
    draw();
    // Two bad bytes, then the 11 characters of the tag and the 3 of "bad"; none is a space, so
    // each gives a quad.
    EXPECT_EQ(list.quads.size(), 2u + 14u) << "bad bytes draw as '?', an unknown tag stays as text";
}

TEST_F(DrawTest, SteadyFramesOfTouchesDrawingAndAnimationAllocateNothing) {
    engine.provide<Font>(systemFont());
    auto b = button(root(), "Play", {540, 1500}, {400, 150});
    auto* label = widget(b->object, "Label", {200, 75}, {400, 150})->addComponent<ui::Text>();
    label->setText("<b>TAP</b> TO <color=#FFD700>PLAY</color>");
    SceneObject* bar = widget(root(), "Slider", {540, 200}, {600, 40});
    bar->addComponent<ui::Image>();
    auto* slider = bar->addComponent<ui::Slider>();
    auto* fill = widget(bar, "Fill", {0, 0}, {0, 0})->getComponent<ui::RectTransform>();
    fill->stretch();
    fill->object().addComponent<ui::Image>();
    slider->setFillRect(fill);
    auto* ring = widget(root(), "Ring", {900, 200}, {120, 120})->addComponent<ui::Image>();
    ring->fillMethod = ui::FillMethod::Radial360;
    auto* anim = root()->childNamed("Play")->addComponent<ui::Animation>();
    anim->addClip({"Pulse", {{0, {}, {1, 1}, 1}, {0.5f, {0, -10}, {1.1f, 1.1f}, 0.8f}, {1, {}, {1, 1}, 1}}, true});
    anim->play("Pulse");
    // Room made beforehand, so that growth of the quad list cannot show up as an allocation in the
    // counted frames.
    list.quads.reserve(4096);

    // One frame of changing work: a tap on the button, a slider value cycling through 10 steps and
    // a ring fill through 7, including the empty fill at 0.
    const auto frame = [&](int i) {
        tapCanvas({540, 1500});
        slider->setValue(static_cast<float>(i % 10) / 10);
        ring->fillAmount = static_cast<float>(i % 7) / 7;
        engine.frame(1.0 / 60.0);
        draw();
    };
    // Uncounted frames first, so that whatever is built or grown on first use is already there
    // when counting starts.
    for (int i = 0; i < 20; ++i) frame(i);
    startCountingAllocations();
    // 60 frames are one second, a full round of the looping clip, so the wrap back to its first
    // key is counted too.
    for (int i = 20; i < 80; ++i) frame(i);
    EXPECT_EQ(stopCountingAllocations(), 0);
    // Guards against an empty success: zero allocations mean something only if the taps really
    // clicked and the widgets were drawn.
    EXPECT_GT(b->clicks, 20);
    EXPECT_GT(list.quads.size(), 10u);
}

} // namespace
} // namespace rr::test
