/*
 * Feeds touches into the engine's input queue and counts which buttons click. Nothing queued
 * reaches a widget until frames run, so the tests alternate between queueing and stepping, and a
 * tap needs two frames: one to press, one to lift. The cases cover where a touch begins and ends,
 * which of several overlapping widgets takes it, and how screen pixels turn into canvas points.
 * With the fixture's 1080 x 1920 screen the two coordinate systems coincide, until one test
 * changes the screen size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiWalk.h"
#include "tests/ui/UiFixture.h"

namespace rr::test {
namespace {

using TouchTest = UiFixture;

TEST_F(TouchTest, TapInsideClicksOnceAtTheEndTapOutsideDoesNot) {
    // The button spans 390 to 690 across and 900 to 1020 down. So (700, 1030) misses by 10 each
    // way, while (690, 1020) lies exactly on the corner, and the edge counts as a hit.
    auto b = button(root(), "Play", {540, 960}, {300, 120});
    tapAndSettle({700, 1030});  // outside, just past the corner
    EXPECT_EQ(b->clicks, 0);
    tapCanvas({690, 1020});     // inside, just within the corner
    frames(1);
    EXPECT_EQ(b->clicks, 0) << "a click comes when the finger lifts";
    EXPECT_TRUE(b->button->isPressed());
    frames(1);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_FALSE(b->button->isPressed());
    // Further frames without input must not repeat the click.
    frames(3);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(TouchTest, ClickNeedsTheFingerToBeginAndEndOnTheButton) {
    auto b = button(root(), "Play", {540, 960}, {300, 120});
    auto other = button(root(), "Other", {540, 400}, {300, 120});
    Input& in = engine.input();
    // The second point is empty canvas, well below both buttons, which end at 460 and 1020.
    const Vec2 inside = canvas->canvasToScreen({540, 960}), outside = canvas->canvasToScreen({540, 1500});

    in.queueTouchDown(1, inside);
    frames(1);
    EXPECT_TRUE(b->button->isPressed());
    EXPECT_EQ(b->image->tint(), b->button->pressedColor) << "held buttons show the pressed tint";
    // The move gets a frame of its own before the lift, so the button sees the finger leave while
    // it is still down.
    in.queueTouchMove(1, outside);
    frames(1);
    in.queueTouchUp(1, outside);
    frames(2);
    EXPECT_EQ(b->clicks, 0) << "began inside, ended outside";
    EXPECT_EQ(b->image->tint(), b->button->normalColor);

    // Each gesture has its own touch number, so none continues an earlier one.
    in.queueTouchDown(2, outside);
    frames(1);
    in.queueTouchMove(2, inside);
    frames(1);
    in.queueTouchUp(2, inside);
    frames(2);
    EXPECT_EQ(b->clicks, 0) << "began outside, ended inside";

    in.queueTouchDown(3, canvas->canvasToScreen({540, 400}));
    frames(1);
    // This lift lands on the centre of "Play", so both buttons are checked: neither saw the whole
    // gesture.
    in.queueTouchUp(3, inside);
    frames(2);
    EXPECT_EQ(other->clicks, 0) << "began on one button, ended on another";
    EXPECT_EQ(b->clicks, 0);

    in.queueTouchDown(4, inside);
    frames(2);
    // The finger is still on the button, which leaves the cancelled flag as the one reason not to
    // click.
    in.queueTouchUp(4, inside, /*cancelled=*/true);
    frames(2);
    EXPECT_EQ(b->clicks, 0) << "a cancelled touch never clicks";
}

// "Back" lies under "Front"; each case changes something about Front and says who gets the tap.
TEST_F(TouchTest, OnlyTheTopmostActiveTargetTakesTheTouch) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; they reach
        // the widgets through their arguments.
        void (*change)(TouchTest::CountedButton& front, SceneObject& frontParent);
        int backClicks, frontClicks;
    };
    // The two numbers are the clicks expected on Back, then on Front. Taking Front out of the hit
    // test passes the tap to Back, but a Front that merely can't be used still swallows it, so the
    // last case expects 0 and 0.
    const Case cases[] = {
        {"overlapping: the one drawn last", [](auto&, auto&) {}, 0, 1},
        {"front inactive", [](auto& f, auto&) { f.object->setActive(false); }, 1, 0},
        {"front's parent inactive", [](auto&, auto& p) { p.setActive(false); }, 1, 0},
        {"front's image disabled", [](auto& f, auto&) { f.image->setEnabled(false); }, 1, 0},
        {"front's image not a touch target", [](auto& f, auto&) { f.image->raycastTarget = false; }, 1, 0},
        {"front not interactable: it blocks and ignores", [](auto& f, auto&) { f.button->setInteractable(false); }, 0, 0},
    };
    for (const auto& c : cases) {
        SceneObject* holder = widget(root(), "Holder", {540, 960}, {1080, 1920});
        auto back = button(holder, "Back", {540, 960}, {400, 400});
        // Created after Back under the same holder, this parent and its button lie on top. Both
        // buttons are centred on the tapped point, so the tap is within reach of either.
        SceneObject* frontParent = widget(holder, "FrontParent", {540, 960}, {1080, 1920});
        auto front = button(frontParent, "Front", {540, 960}, {200, 200});
        c.change(*front, *frontParent);
        tapAndSettle({540, 960});
        EXPECT_EQ(back->clicks, c.backClicks) << c.what;
        EXPECT_EQ(front->clicks, c.frontClicks) << c.what;
        // Removing the holder clears the spot for the next case. The two counters live to the end
        // of the loop body, beyond this call and its frame, so the click listeners' raw pointers
        // stay valid that long.
        engine.destroy(holder);
        frames(1);
    }
}

TEST_F(TouchTest, LabelsLetTouchesThroughToTheirButton) {
    auto b = button(root(), "Claim", {540, 960}, {400, 150});
    SceneObject* label = engine.create("Label", b->object);
    // Stretched over the whole button, the label lies under any tap that could hit the button.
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
    // Order 5 stands against the main canvas's 0.
    ui::Canvas* overlay = makeCanvas("Overlay", 5);
    auto onTop = button(&overlay->object(), "Dialog", {540, 960}, {600, 400});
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
    // Sibling order stays as it was, so the layer alone must reverse the result.
    dialog->object->getComponent<ui::RectTransform>()->layer = 1;
    tapAndSettle({540, 960});
    EXPECT_EQ(dialog->clicks, 1) << "the higher layer takes the tap";
    EXPECT_EQ(later->clicks, 1);
    std::vector<const SceneObject*> order;
    // The walk visits objects in drawing order and starts with the canvas's own object, which
    // makes three entries with the two buttons at 1 and 2.
    ui::walkCanvas(*canvas, [&](SceneObject& o, const ui::UiFrame&) { order.push_back(&o); });
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], later->object);
    EXPECT_EQ(order[2], dialog->object) << "and draws last";
    dialog->object->setActive(false);
    tapAndSettle({540, 960});
    EXPECT_EQ(later->clicks, 2);
}

TEST_F(TouchTest, TapsLandOnTheScaledAndLetterboxedCanvas) {
    auto b = button(root(), "Bar", {540, 960}, {1080, 200});  // full canvas width
    struct Case {
        int w, h;
        Vec2 screen;
        bool hits;
    };
    // The bar covers 860 to 1060 down the canvas. On the square screen the scale is 0.5625, so
    // pixel 240 is (240 - 236.25) / 0.5625, about 6.7 units inside the left edge, while pixel 200
    // comes out negative and misses.
    const Case cases[] = {
        {540, 960, {270, 480}, true},      // half-size phone, centre
        {540, 960, {10, 530}, true},       // canvas (20, 1060): inside the bar's lower edge
        {540, 960, {270, 540}, false},     // canvas y 1080: below it
        {1080, 1080, {540, 540}, true},    // square screen, centre
        {1080, 1080, {240, 540}, true},    // just inside the canvas's left edge (236.25)
        {1080, 1080, {200, 540}, false},   // on the bar beside the canvas
    };
    // The same button serves every case and its count is never reset, so the expectation is a
    // running total that ends at 4.
    int expected = 0;
    for (const auto& c : cases) {
        engine.input().setScreenSize(c.w, c.h);
        // The point goes in as raw pixels; tapCanvas() would convert it and hide the mapping being
        // tested.
        engine.input().queueTap(c.screen);
        frames(2);
        expected += c.hits ? 1 : 0;
        EXPECT_EQ(b->clicks, expected) << c.w << "x" << c.h << " at " << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(TouchTest, ScriptedPressRespectsInteractableAndActive) {
    auto b = button(root(), "Shop", {540, 960}, {200, 200});
    // A scripted press clicks at once, with no frame to run, and returns whether it was accepted.
    EXPECT_TRUE(b->button->press());
    EXPECT_EQ(b->clicks, 1);
    b->button->setInteractable(false);
    EXPECT_FALSE(b->button->press());
    EXPECT_EQ(b->image->tint(), b->button->disabledColor);
    // Made usable again first, so that being inactive is the only ground for the next refusal.
    b->button->setInteractable(true);
    b->object->setActive(false);
    EXPECT_FALSE(b->button->press());
    EXPECT_EQ(b->clicks, 1);
    // A listener that makes its own button non-interactive (a play button pressed twice).
    b->object->setActive(true);
    // The first tap brings the count from 1 to 2 and this listener then switches the button off,
    // so the second tap adds nothing.
    b->button->onClick.addListener([btn = b->button] { btn->setInteractable(false); });
    tapAndSettle({540, 960});
    tapAndSettle({540, 960});
    EXPECT_EQ(b->clicks, 2);
}

} // namespace
} // namespace rr::test
