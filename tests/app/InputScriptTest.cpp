/*
 * Runs the text input script through its parser, its canvas-to-screen mapping and a small real
 * engine. The first test feeds parse and load bad input and compares the error text, the second
 * works the mapping out by hand for three screen shapes. The last one joins the parts: a parsed
 * script is applied from the frame start hook, and a probe behaviour and a button listener record
 * what reached the scene.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace rr {
namespace {

TEST(InputScript, BadLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 tap", "line 1: the frame must be a whole number from 1"},
        {"# fine\n\nx tap", "line 3: the frame must be a whole number from 1"},
        {"5", "line 1: expected tap, press or key"},
        {"5 tap 10", "line 1: tap takes either no position or X and Y"},
        {"5 tap 10 2000", "line 1: tap X Y must be canvas units"},
        {"5 tap nan 10", "line 1: tap X Y must be finite numbers, got \"nan\""},
        {"5 tap 10 NaN", "line 1: tap X Y must be finite numbers, got \"NaN\""},
        {"5 tap inf 10", "line 1: tap X Y must be finite numbers, got \"inf\""},
        {"5 tap 10 -infinity", "line 1: tap X Y must be finite numbers"},
        {"5 tap 1e-50 10", "line 1: tap X Y: \"1e-50\" is beyond what a float holds (too large, or so close to 0"},
        {"5 tap 1e60 10", "line 1: tap X Y: \"1e60\" is beyond what a float holds"},
        {"5 press", "line 1: press takes one object path"},
        {"5 key home", "line 1: the only key is back"},
        {"5 jump", "line 1: unknown event \"jump\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        // The match is tied to position 0 but not to the end, so an entry may give only the
        // beginning of a long message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::load("/no/such/script.txt", error));
    EXPECT_EQ(error, "/no/such/script.txt: cannot be read (No such file or directory)");
}

TEST(InputScript, CanvasPointsMapOntoTheFittedCanvas) {
    Vec2 same = canvasPointToScreen({540, 960}, 1080, 1920);
    EXPECT_FLOAT_EQ(same.x, 540);
    EXPECT_FLOAT_EQ(same.y, 960);
    // On 540 x 960 the canvas is scaled by 0.5, so x 1080 lands at 540.
    Vec2 half = canvasPointToScreen({1080, 0}, 540, 960);
    EXPECT_FLOAT_EQ(half.x, 540);
    EXPECT_FLOAT_EQ(half.y, 0);
    // A square screen letterboxes the tall canvas: x is offset, y scaled.
    Vec2 square = canvasPointToScreen({0, 1920}, 1080, 1080);
    // The scale is 1080 / 1920 = 0.5625: the canvas is 607.5 wide, which leaves 236.25 on either
    // side.
    EXPECT_FLOAT_EQ(square.y, 1080);
    EXPECT_FLOAT_EQ(square.x, (1080 - 1080 * (1080.0f / 1920)) / 2);
}

// Notes each new touch and the back key with the frame number; positions are cut to whole pixels.
struct Probe : Behaviour {
    std::vector<std::string> seen;
    void onUpdate() override {
        auto& in = engine().input();
        std::string f = std::to_string(engine().frameCount());
        for (int i = 0; i < in.touchCount(); ++i)
            if (in.touch(i).phase == TouchPhase::Began)
                seen.push_back(f + " tap " + std::to_string(int(in.touch(i).position.x)) + "," +
                               std::to_string(int(in.touch(i).position.y)));
        if (in.backPressed()) seen.push_back(f + " back");
        if (in.backHeld()) seen.push_back(f + " held");
    }
};

TEST(InputScript, EventsArriveOnTheirFramesInARealEngine) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    engine.input().setScreenSize(540, 960);
    SceneObject* canvas = engine.create("Canvas");
    canvas->addComponent<ui::RectTransform>()->stretch();
    canvas->addComponent<ui::Canvas>();
    SceneObject* buttonObj = engine.create("Play", canvas);
    buttonObj->addComponent<ui::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {200, 100});
    buttonObj->addComponent<ui::Image>();
    auto* button = buttonObj->addComponent<ui::Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    auto* probe = engine.create("probe")->addComponent<Probe>();

    std::string error;
    // The lines are out of frame order on purpose: frame 3 stands before frame 2.
    auto script = InputScript::parse("3 key back\n2 tap 1080 0\n4 press Canvas/Play\n5 press Canvas/Nothing\n", error);
    ASSERT_TRUE(script) << error;
    engine.setFrameStartHook([&] { script->apply(engine); });
    for (int i = 0; i < 6; ++i) engine.frame(1.0 / 60.0);

    // The press on frame 4 clicks the button yet leaves no tap here, so it does not arrive as a
    // touch.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"2 tap 540,0", "3 back", "3 held"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.contains("frame 5: no active button at Canvas/Nothing"));
}

} // namespace
} // namespace rr
