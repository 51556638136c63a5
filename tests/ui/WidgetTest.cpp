/*
 * Tests sliders, toggles and text fields by driving them through code, touches and typed text,
 * then comparing their state with the events they sent. Listeners append each event to a vector,
 * so the tests can check the number and order of notifications as well as the final value. Touches
 * and typing take effect when a frame runs, while direct calls such as setValue() are checked at
 * once.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace rr::test {
namespace {

// The pointers stay null until makeSlider() runs, so a slider test calls it first.
struct WidgetTest : UiFixture {
    ui::Slider* slider = nullptr;
    ui::RectTransform* fill = nullptr;
    std::vector<float> values;

    /// A 600 x 40 bar centred on the canvas: background image, fill area, fill.
    void makeSlider() {
        // Centred on 540 and 600 wide, the bar runs from 240 to 840, the figures the slider tests
        // count from.
        SceneObject* bar = widget(root(), "Slider", {540, 960}, {600, 40});
        bar->addComponent<ui::Image>();
        slider = bar->addComponent<ui::Slider>();
        // This area fills the bar, so a full fill is 600 units wide.
        SceneObject* area = engine.create("Fill Area", bar);
        area->addComponent<ui::RectTransform>()->stretch();
        SceneObject* f = engine.create("Fill", area);
        fill = f->addComponent<ui::RectTransform>();
        fill->stretch();
        f->addComponent<ui::Image>()->color = {0, 1, 0, 1};
        slider->setFillRect(fill);
        slider->onValueChanged.addListener([this](float v) { values.push_back(v); });
    }
};

TEST_F(WidgetTest, SliderValueClampsRoundsAndSetsTheFillWidth) {
    makeSlider();
    EXPECT_FLOAT_EQ(fill->rect().width(), 0);
    struct Case {
        float min, max;
        bool whole;
        float set, value, fillWidth;
    };
    // The fill's width is the value's share of the range times 600. With whole numbers on 0 to 8,
    // 2.6 rounds to 3 and 3 / 8 of 600 is 225; on 10 to 20, a value of 15 is halfway and gives
    // 300.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 150},
        {0, 1, false, 1.5f, 1, 600},
        {0, 1, false, -3, 0, 0},
        {0, 8, true, 2.6f, 3, 225},
        {0, 8, true, 2.4f, 2, 150},
        {10, 20, false, 15, 15, 300},
    };
    for (const auto& c : cases) {
        // Range and rounding come before the value, so the value is judged by this case's rules
        // and not the previous one's.
        slider->setRange(c.min, c.max);
        slider->setWholeNumbers(c.whole);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_NEAR(fill->rect().width(), c.fillWidth, 1e-3f) << c.set;
        EXPECT_FLOAT_EQ(fill->rect().x0, 240) << "the fill grows from the left edge";
    }
}

TEST_F(WidgetTest, SliderNotifiesOnlyOnChangeAndFollowsTheFinger) {
    makeSlider();
    // Of these four calls only the first notifies: the second changes nothing, the third is silent
    // by request, and NaN is refused, which leaves 0.7 in place.
    slider->setValue(0.5f);
    slider->setValue(0.5f);
    slider->setValueWithoutNotify(0.7f);
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);

    Input& in = engine.input();
    // The touch is 450 units along a bar of 600, hence 0.75, and merely pressing there sets it.
    in.queueTouchDown(1, canvas->canvasToScreen({240 + 450, 960}));
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // Only the horizontal position matters once the bar has been grabbed: 60 of 600 gives 0.1,
    // even with the finger below the canvas.
    in.queueTouchMove(1, canvas->canvasToScreen({240 + 60, 2000}));  // dragging may leave the bar
    frames(1);
    EXPECT_NEAR(slider->value(), 0.1f, 1e-5f);
    in.queueTouchUp(1, canvas->canvasToScreen({240 + 60, 2000}));
    frames(2);

    slider->setInteractable(false);
    // The tap is at the bar's right end, so a slider that still listened would jump to 1.
    tapAndSettle({240 + 600, 960});
    EXPECT_NEAR(slider->value(), 0.1f, 1e-5f) << "a progress bar the player cannot drag";
}

TEST_F(WidgetTest, ToggleFlipsOnTapShowsItsCheckmarkAndKeepsItsGroupExclusive) {
    auto makeToggle = [&](const char* name, Vec2 at) {
        SceneObject* o = widget(root(), name, at, {100, 100});
        o->addComponent<ui::Image>();
        auto* t = o->addComponent<ui::Toggle>();
        // The centre is measured from the toggle's own top left corner, so (50, 50) is the middle
        // of its 100 x 100 square.
        SceneObject* mark = widget(o, "Checkmark", {50, 50}, {60, 60});
        mark->addComponent<ui::Image>();
        t->setCheckmark(mark);
        return t;
    };
    ui::Toggle* a = makeToggle("A", {300, 960});
    std::vector<bool> events;
    a->onValueChanged.addListener([&](bool on) { events.push_back(on); });
    EXPECT_FALSE(a->checkmark()->activeSelf());

    tapAndSettle({300, 960});
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(a->checkmark()->activeSelf());
    tapAndSettle({300, 960});
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->checkmark()->activeSelf());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));

    // Radio behaviour in a group.
    auto* group = root()->addComponent<ui::ToggleGroup>();
    ui::Toggle* b = makeToggle("B", {700, 960});
    a->setGroup(group);
    b->setGroup(group);
    a->setIsOn(true);
    // Switching b on must switch a off through the group, since nothing here touches a directly.
    tapAndSettle({700, 960});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->checkmark()->activeSelf());
    EXPECT_EQ(events.back(), false);
    tapAndSettle({700, 960});
    EXPECT_TRUE(b->isOn()) << "the last toggle on stays on";
    // Only with this set may a tap turn off the group's last toggle, leaving no active one to
    // report.
    group->allowSwitchOff = true;
    tapAndSettle({700, 960});
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(group->activeToggle(), nullptr);
}

// Each test starts with an empty, unfocused field whose change and end-of-edit events are recorded
// separately.
struct InputFieldTest : UiFixture {
    ui::InputField* field = nullptr;
    ui::Text* label = nullptr;
    SceneObject* placeholder = nullptr;
    std::vector<std::string> changes, ends;

    void SetUp() override {
        // The base step comes first because it creates the canvas that root() refers to.
        UiFixture::SetUp();
        SceneObject* o = widget(root(), "Level", {540, 500}, {500, 100});
        o->addComponent<ui::Image>();
        field = o->addComponent<ui::InputField>();
        SceneObject* t = widget(o, "Text", {250, 50}, {480, 80});
        label = t->addComponent<ui::Text>();
        placeholder = widget(o, "Placeholder", {250, 50}, {480, 80});
        placeholder->addComponent<ui::Text>()->setText("Enter level...");
        field->setTextComponent(label);
        field->setPlaceholder(placeholder);
        field->onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.addListener([this](const std::string& s) { ends.push_back(s); });
    }
    // Text and keys are queued for the same frame, and the text is applied before the key, so a
    // Backspace removes a character typed in the same call.
    void type(const char* text, bool enter = false, bool backspace = false) {
        engine.input().queueText(text);
        engine.input().queueEditKey(enter, backspace);
        frames(1);
    }
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEnterEndsTheEdit) {
    // Input without focus is dropped, not saved up: after the tap below, the text starts from
    // nothing.
    type("12");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    EXPECT_TRUE(placeholder->activeSelf());

    tapAndSettle({540, 500});
    ASSERT_TRUE(field->isFocused());
    type("12");
    type("5", false, true);  // typed "5", then Backspace
    type("7");
    EXPECT_EQ(field->text(), "127");
    EXPECT_EQ(label->text(), "127");
    EXPECT_FALSE(placeholder->activeSelf());
    // There is one entry per typing frame. The middle one added "5" and took it away again, so it
    // reports "12" once more and "125" never appears.
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "12", "127"}));
    EXPECT_TRUE(ends.empty());

    type("", true);
    EXPECT_EQ(ends, (std::vector<std::string>{"127"}));
    EXPECT_FALSE(field->isFocused());
    type("9");
    EXPECT_EQ(field->text(), "127");
}

TEST_F(InputFieldTest, TouchElsewhereEndsTheEditAndLimitsHold) {
    // The limit counts characters, not bytes: "ab" and é make 3 characters in 4 bytes, so "xyz" no
    // longer fits.
    field->characterLimit = 3;
    tapAndSettle({540, 500});
    type("ab\x01\xFF\xC3\xA9xyz");  // a control byte and a bad byte are dropped; é counts once
    EXPECT_EQ(field->text(), "ab\xC3\xA9");
    tapAndSettle({540, 1500});     // empty canvas space
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ab\xC3\xA9"}));

    field->setText("");
    EXPECT_TRUE(placeholder->activeSelf());
    // The field needs focus again, or hiding it would have no edit to end.
    tapAndSettle({540, 500});
    field->object().setActive(false);
    EXPECT_FALSE(field->isFocused()) << "a field that goes away stops editing";
    // The second ending comes from the deactivation itself, with no frame run after it.
    EXPECT_EQ(ends.size(), 2u);
}

} // namespace
} // namespace rr::test
