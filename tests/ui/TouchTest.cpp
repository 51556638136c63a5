/*
 * Checks which widget gets a touch and when that touch becomes a click. Tests build buttons on the
 * fixture's canvas, queue touches, run frames so the engine handles them, then compare the click
 * counters. Those counters are never reset within a test, so expected values are running totals
 * unless the buttons are built anew. Widget positions are centres measured from the parent's top
 * left corner, with y growing downwards. The tap helpers take canvas positions, while touches
 * queued straight on the input take screen positions and go through canvasToScreen first where the
 * two differ.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiWalk.h"
#include "tests/ui/UiFixture.h"

namespace rr::test {
namespace {

using TouchTest = UiFixture;

TEST_F(TouchTest, TapInsideClicksOnceAtTheEndTapOutsideDoesNot) {
    // Centre (540, 960) and size 300 x 120 cover x 390 to 690 and y 900 to 1020, so (700, 1030)
    // misses by 10 units on both axes and (690, 1020) is the very corner.
    auto b = button(root(), "Play", {540, 960}, {300, 120});
    tapAndSettle({700, 1030});  // outside, just past the corner
    EXPECT_EQ(b->clicks, 0);
    tapCanvas({690, 1020});     // inside, just within the corner
    // A queued tap spans two frames: the finger goes down in the first and lifts in the second.
    // Running them one at a time lets the pressed state be seen in between.
    frames(1);
    EXPECT_EQ(b->clicks, 0) << "a click comes when the finger lifts";
    EXPECT_TRUE(b->button->isPressed());
    frames(1);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_FALSE(b->button->isPressed());
    frames(3);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(TouchTest, ClickNeedsTheFingerToBeginAndEndOnTheButton) {
    auto b = button(root(), "Play", {540, 960}, {300, 120});
    auto other = button(root(), "Other", {540, 400}, {300, 120});
    Input& in = engine.input();
    // The outside point is 540 units below the button's middle, well clear of both buttons.
    const Vec2 inside = canvas->canvasToScreen({540, 960}), outside = canvas->canvasToScreen({540, 1500});

    in.queueTouchDown(1, inside);
    frames(1);
    EXPECT_TRUE(b->button->isPressed());
    EXPECT_EQ(b->image->tint(), b->button->pressedColor) << "held buttons show the pressed tint";
    in.queueTouchMove(1, outside);
    frames(1);
    in.queueTouchUp(1, outside);
    frames(2);
    EXPECT_EQ(b->clicks, 0) << "began inside, ended outside";
    EXPECT_EQ(b->image->tint(), b->button->normalColor);

    in.queueTouchDown(2, outside);
    frames(1);
    in.queueTouchMove(2, inside);
    frames(1);
    in.queueTouchUp(2, inside);
    frames(2);
    EXPECT_EQ(b->clicks, 0) << "began outside, ended inside";

    // The finger lifts over Play, so this would click Play if the end alone counted, or Other if
    // the beginning alone did.
    in.queueTouchDown(3, canvas->canvasToScreen({540, 400}));
    frames(1);
    in.queueTouchUp(3, inside);
    frames(2);
    EXPECT_EQ(other->clicks, 0) << "began on one button, ended on another";
    EXPECT_EQ(b->clicks, 0);

    // Beginning and end are both on the button here, so the cancelled flag is the sole reason for
    // no click.
    in.queueTouchDown(4, inside);
    frames(2);
    in.queueTouchUp(4, inside, /*cancelled=*/true);
    frames(2);
    EXPECT_EQ(b->clicks, 0) << "a cancelled touch never clicks";
}

// "Back" lies under "Front"; each case changes something about Front and says who gets the tap.
TEST_F(TouchTest, OnlyTheTopmostActiveTargetTakesTheTouch) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*change)(TouchTest::CountedButton& front, SceneObject& frontParent);
        int backClicks, frontClicks;
    };
    const Case cases[] = {
        {"overlapping: the one drawn last", [](auto&, auto&) {}, 0, 1},
        {"front inactive", [](auto& f, auto&) { f.object->setActive(false); }, 1, 0},
        {"front's parent inactive", [](auto&, auto& p) { p.setActive(false); }, 1, 0},
        {"front's image disabled", [](auto& f, auto&) { f.image->setEnabled(false); }, 1, 0},
        {"front's image not a touch target", [](auto& f, auto&) { f.image->raycastTarget = false; }, 1, 0},
        {"front not interactable: it blocks and ignores", [](auto& f, auto&) { f.button->setInteractable(false); }, 0, 0},
    };
    for (const auto& c : cases) {
        // Holder and FrontParent are as large as the canvas and centred on it, so positions inside
        // them equal canvas positions and (540, 960) falls on both buttons.
        SceneObject* holder = widget(root(), "Holder", {540, 960}, {1080, 1920});
        auto back = button(holder, "Back", {540, 960}, {400, 400});
        SceneObject* frontParent = widget(holder, "FrontParent", {540, 960}, {1080, 1920});
        auto front = button(frontParent, "Front", {540, 960}, {200, 200});
        c.change(*front, *frontParent);
        tapAndSettle({540, 960});
        EXPECT_EQ(back->clicks, c.backClicks) << c.what;
        EXPECT_EQ(front->clicks, c.frontClicks) << c.what;
        // Buttons of one case must be gone before the next builds its own at the same place, or
        // old ones could take the tap. New buttons also start their counts at 0.
        engine.destroy(holder);
        frames(1);
    }
}

TEST_F(TouchTest, LabelsLetTouchesThroughToTheirButton) {
    auto b = button(root(), "Claim", {540, 960}, {400, 150});
    SceneObject* label = engine.create("Label", b->object);
    // Stretched over the whole button, the label lies right under the tap.
    label->addComponent<ui::RectTransform>()->stretch();
    auto* text = label->addComponent<ui::Text>();
    text->setText("TAP TO PLAY!");
    tapAndSettle({540, 960});
    EXPECT_EQ(b->clicks, 1);
    // A label that does take touches hands them to the button above it.
    text->raycastTarget = true;
    tapAndSettle({540, 960});
    EXPECT_EQ(b->clicks, 2);
}

TEST_F(TouchTest, HigherSortingOrderCanvasIsHitFirst) {
    ui::Canvas* overlay = makeCanvas("Overlay", 5);
    auto onTop = button(&overlay->object(), "Dialog", {540, 960}, {600, 400});
    // Play is created after the dialog, so creation order alone would put it on top; the canvas's
    // sorting order has to decide.
    auto below = button(root(), "Play", {540, 960}, {600, 400});
    tapAndSettle({540, 960});
    EXPECT_EQ(onTop->clicks, 1);
    EXPECT_EQ(below->clicks, 0);
    overlay->object().setActive(false);
    tapAndSettle({540, 960});
    EXPECT_EQ(below->clicks, 1);
}

TEST_F(TouchTest, AHigherLayerCoversLaterSiblingsForDrawingAndTouches) {
    auto dialog = button(root(), "Dialog", {540, 960}, {600, 400});
    auto later = button(root(), "Later", {540, 960}, {200, 200});  // after the dialog in sibling order
    tapAndSettle({540, 960});
    EXPECT_EQ(later->clicks, 1) << "same layer: the later sibling is on top";
    // The dialog covers all of Later, so raising its layer from the default leaves Later no free
    // spot at the tapped point.
    dialog->object->getComponent<ui::RectTransform>()->layer = 1;
    tapAndSettle({540, 960});
    EXPECT_EQ(dialog->clicks, 1) << "the higher layer takes the tap";
    EXPECT_EQ(later->clicks, 1);
    std::vector<const SceneObject*> order;
    // The walk visits widgets in drawing order, so the raised dialog comes after Later although it
    // was created first. The two buttons are at 1 and 2 of the three visited objects.
    ui::walkCanvas(*canvas, [&](SceneObject& o, const ui::UiFrame&) { order.push_back(&o); });
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], later->object);
    EXPECT_EQ(order[2], dialog->object) << "and draws last";
    dialog->object->setActive(false);
    tapAndSettle({540, 960});
    EXPECT_EQ(later->clicks, 2);
}

TEST_F(TouchTest, TapsLandOnTheScaledAndLetterboxedCanvas) {
    // The bar covers canvas y 860 to 1060. On the square screen the scale is 1080 / 1920 = 0.5625,
    // so the canvas is 607.5 pixels wide and starts at (1080 - 607.5) / 2 = 236.25.
    auto b = button(root(), "Bar", {540, 960}, {1080, 200});  // full canvas width
    struct Case {
        int w, h;
        Vec2 screen;
        bool hits;
    };
    const Case cases[] = {
        {540, 960, {270, 480}, true},      // half-size phone, centre
        {540, 960, {10, 530}, true},       // canvas (20, 1060): inside the bar's lower edge
        {540, 960, {270, 540}, false},     // canvas y 1080: below it
        {1080, 1080, {540, 540}, true},    // square screen, centre
        {1080, 1080, {240, 540}, true},    // just inside the canvas's left edge (236.25)
        {1080, 1080, {200, 540}, false},   // on the bar beside the canvas
    };
    int expected = 0;
    for (const auto& c : cases) {
        engine.input().setScreenSize(c.w, c.h);
        engine.input().queueTap(c.screen);
        // Two frames let the tap go down and lift before the next case changes the screen size.
        frames(2);
        expected += c.hits ? 1 : 0;
        EXPECT_EQ(b->clicks, expected) << c.w << "x" << c.h << " at " << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(TouchTest, ScriptedPressRespectsInteractableAndActive) {
    auto b = button(root(), "Shop", {540, 960}, {200, 200});
    // press() clicks at once, with no touch and no frame run, and its result tells whether the
    // click was accepted.
    EXPECT_TRUE(b->button->press());
    EXPECT_EQ(b->clicks, 1);
    b->button->setInteractable(false);
    EXPECT_FALSE(b->button->press());
    EXPECT_EQ(b->image->tint(), b->button->disabledColor);
    // Made interactable again first, so that the next refusal comes from the inactive object
    // alone.
    b->button->setInteractable(true);
    b->object->setActive(false);
    EXPECT_FALSE(b->button->press());
    EXPECT_EQ(b->clicks, 1);
    // A listener that makes its own button non-interactive (a play button pressed twice).
    b->object->setActive(true);
    // The first tap is counted and then switches the button off, so the second is ignored: the
    // count goes from 1 to 2 and stays there.
    b->button->onClick.addListener([btn = b->button] { btn->setInteractable(false); });
    tapAndSettle({540, 960});
    tapAndSettle({540, 960});
    EXPECT_EQ(b->clicks, 2);
}

// At 2 pixels per point a thumb (48 points) is 96 canvas units here: a 40 x 40 button is pressed
// up to 48 units from its middle along each axis.
TEST_F(TouchTest, ASmallButtonIsPressedWithinAThumbOfItsMiddle) {
    engine.input().setPixelsPerPoint(2);
    auto b = button(root(), "Gear", {300, 300}, {40, 40});
    struct Case {
        const char* what;
        Vec2 at;
        bool presses;
    };
    // The drawing ends 20 units from the middle and the thumb area 48. Offsets of 30 and 44 press,
    // 50 does not. The corner tap is 47 away on both axes, about 66 in a straight line, so the
    // area is a square and not a circle.
    const Case cases[] = {
        {"on its drawing", {300, 300}, true},
        {"just right of its drawing", {330, 300}, true},
        {"just above it", {300, 256}, true},
        {"at the thumb's corner", {347, 347}, true},
        {"past the thumb on the right", {350, 300}, false},
        {"past the thumb below", {300, 350}, false},
    };
    int expected = 0;
    for (const Case& c : cases) {
        tapAndSettle(c.at);
        expected += c.presses;
        EXPECT_EQ(b->clicks, expected) << c.what;
    }

    // The area shrinks with the pixel density, to 24 units from the middle, just 4 beyond the
    // drawing.
    engine.input().setPixelsPerPoint(1);  // 48 units: 24 from the middle
    tapAndSettle({330, 300});
    EXPECT_EQ(b->clicks, expected) << "one pixel per point: 30 units away is beyond a thumb";
    engine.input().setPixelsPerPoint(2);

    b->button->setInteractable(false);
    tapAndSettle({330, 300});
    // Restored before folding, so the zero height alone must stop the next tap, which is 10 units
    // from the middle and would be well inside a thumb area.
    b->button->setInteractable(true);
    b->object->getComponent<ui::RectTransform>()->scale = {1, 0};  // folded away onto its middle line
    tapAndSettle({300, 310});
    EXPECT_EQ(b->clicks, expected) << "neither a disabled nor a folded button grows";
}

// A and B are 40 x 40 with a 20-unit gap; Wide is a large button 10 units right of B.
TEST_F(TouchTest, AThumbAreaTakesNoTapFromAnotherDrawingAndTheNearestWinsBetweenTwo) {
    // Thumb areas reach 48 units from the middle: A's covers x 252 to 348 and B's 312 to 408, so
    // they overlap across the whole gap and B's also runs over Wide's left edge.
    engine.input().setPixelsPerPoint(2);
    auto a = button(root(), "A", {300, 300}, {40, 40});
    auto b = button(root(), "B", {360, 300}, {40, 40});
    auto wide = button(root(), "Wide", {490, 300}, {200, 200});  // its left edge at x 390
    struct Case {
        const char* what;
        Vec2 at;
        int a, b, wide;
    };
    // Counts add up from row to row. At 324 A's middle is 24 away and B's 36; at 336 it is the
    // reverse. At 392 B's area also reaches the point, but Wide is drawn there and wins. At 384
    // neither is drawn, and B's edge is 4 away against Wide's 6.
    const Case cases[] = {
        {"in the gap, nearer A", {324, 300}, 1, 0, 0},
        {"in the gap, nearer B", {336, 300}, 1, 1, 0},
        {"on Wide's drawing, inside B's thumb", {392, 300}, 1, 1, 1},
        {"between B and Wide, nearer B", {384, 300}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        tapAndSettle(c.at);
        EXPECT_EQ(a->clicks, c.a) << c.what;
        EXPECT_EQ(b->clicks, c.b) << c.what;
        EXPECT_EQ(wide->clicks, c.wide) << c.what;
    }
}

TEST_F(TouchTest, PanelsBelowAButtonLetItsThumbAreaThroughPanelsAboveBlockIt) {
    engine.input().setPixelsPerPoint(2);
    SceneObject* card = widget(root(), "Card", {540, 960}, {800, 800});
    card->addComponent<ui::Image>();  // takes touches, no widget: a dialog's card
    auto close = button(card, "Close", {400, 400}, {40, 40});  // canvas (540, 960)
    auto backdrop = button(root(), "TapToPlay", {540, 960}, {1080, 1920});
    // Marks the full-screen button as a backdrop, so that a small button's thumb area wins over it
    // although the backdrop is drawn at that point.
    backdrop->button->backdrop = true;
    backdrop->object->getComponent<ui::RectTransform>()->layer = -1;  // drawn first
    auto help = button(root(), "Help", {540, 300}, {40, 40});

    // Close is drawn up to x 560 and its thumb area reaches 588, so this tap lands on the card but
    // still counts for the button.
    tapAndSettle({570, 960});
    EXPECT_EQ(close->clicks, 1) << "beside the button, on the card below it";
    tapAndSettle({540, 330});
    EXPECT_EQ(help->clicks, 1) << "beside a button on a whole-screen backdrop";
    EXPECT_EQ(backdrop->clicks, 0);
    tapAndSettle({540, 1700});
    EXPECT_EQ(backdrop->clicks, 1) << "far from any button the backdrop takes the tap";

    // Cover spans x 570 to 670, over the right part of Close's thumb area but clear of its
    // drawing. That is why the tap at 575 is blocked while the one at 540 still clicks.
    SceneObject* cover = widget(root(), "Cover", {620, 960}, {100, 400});  // above, right of Close
    cover->addComponent<ui::Image>();
    tapAndSettle({575, 960});
    EXPECT_EQ(close->clicks, 1) << "a panel drawn above the button's thumb area blocks it";
    tapAndSettle({540, 960});
    EXPECT_EQ(close->clicks, 2) << "and its own drawing still takes taps";
}

} // namespace
} // namespace rr::test
