// SDL events made by hand go through the translator into a real engine's input.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/host/EventTranslator.h"

namespace rr {
namespace {

// Positions are window pixels, black bars included. The which field names the source device, and
// SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state in the event stays zero, so the translator has to know from an earlier press
// whether the button is held.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike mouse events, x and y are fractions of the window from 0 to 1. The default touch id only
// has to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in; the key symbol stays zero, so these events work only as long as
// the translator goes by scancodes.
SDL_Event key(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A 1000 x 960 window: the 540 x 960 game area starts at x = 230, with black bars on both sides.
struct EventTranslatorTest : ::testing::Test {
    Log log;
    Engine engine{quiet(log)};
    EventTranslator tr;

    // Turns the echo off before the engine is constructed with the log. This relies on log being
    // declared above engine, as members are initialised in declaration order.
    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }
    void SetUp() override { tr.setGameArea(makeGameArea(1000, 960)); }

    HostSignal send(const SDL_Event& e) { return tr.handle(e, engine.input()); }
    // The flush comes before the engine's frame so that input the translator has gathered since
    // the last one is seen in this frame and not a frame late.
    void frame() {
        tr.flush(engine.input());
        engine.frame(1.0 / 60.0);
    }
    /// This frame's touches as "id:phase@x,y".
    std::string touches() const {
        // Indexed by the numeric value of the phase, so the order must match the TouchPhase enum.
        static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
        std::string s;
        const Input& in = engine.input();
        for (int i = 0; i < in.touchCount(); ++i) {
            const Touch& t = in.touch(i);
            if (!s.empty()) s += ' ';
            // Coordinates are cut to whole numbers, not rounded, so a result just below an integer
            // would show one less.
            s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                 std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
        }
        return s;
    }
};

TEST_F(EventTranslatorTest, TheLeftButtonIsFingerZero) {
    send(mouseButton(true, 330, 100));
    frame();
    // Window x 330 less the left bar of 230 gives 100 in the game area.
    EXPECT_EQ(touches(), "0:began@100,100");
    // Many motion events between two frames become one move to the last position.
    for (int round = 0; round < 3; ++round)
        for (int x = 331; x < 400; ++x) send(mouseMotion(x, 200));
    frame();
    // The last of the 207 motion events was at x = 399, and 399 - 230 = 169.
    EXPECT_EQ(touches(), "0:moved@169,200");
    frame();
    EXPECT_EQ(touches(), "0:stationary@169,200");
    // A flood of motion does not crowd out the release.
    for (int i = 0; i < 100; ++i) send(mouseMotion(390, 250));
    send(mouseButton(false, 400, 300));
    frame();
    // The touch ends where the button was released, at 400 - 230 = 170, and not at the last motion
    // position.
    EXPECT_EQ(touches(), "0:ended@170,300");
    frame();
    EXPECT_EQ(touches(), "");
    // Motion without a held button, and other buttons, touch nothing.
    send(mouseMotion(500, 500));
    send(mouseButton(true, 500, 500, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_EQ(touches(), "");
}

TEST_F(EventTranslatorTest, APressInTheBlackBarStartsNoTouch) {
    send(mouseButton(true, 100, 480));
    // Dragging into the game area with the button held must not start a touch late; only where the
    // press happened counts.
    send(mouseMotion(500, 480));
    frame();
    EXPECT_EQ(touches(), "");
    send(mouseButton(false, 500, 480));
    frame();
    EXPECT_EQ(touches(), "");
    // A touch that began inside and wanders into a bar stays on the edge.
    send(mouseButton(true, 300, 480));
    send(mouseMotion(990, 480));
    frame();
    // Press and motion fall into one frame, so the touch still reports "began" but already at the
    // moved position. 990 - 230 = 760 is past the area and is clamped to 539, the last column of
    // 540.
    EXPECT_EQ(touches(), "0:began@539,480");
    send(mouseButton(false, 5, 2000));
    frame();
    // Both axes are clamped: 5 - 230 is negative and becomes 0, and 2000 becomes 959.
    EXPECT_EQ(touches(), "0:ended@0,959");
}

TEST_F(EventTranslatorTest, SpaceTapsTheCentreOfTheGameArea) {
    send(key(true, SDL_SCANCODE_SPACE));
    send(key(true, SDL_SCANCODE_SPACE, true));  // key repeat
    // Press and release arrive before the same frame, yet the tap is spread over two: Began in the
    // first and Ended in the second, so the game does not miss it. The repeat event adds no second
    // touch.
    send(key(false, SDL_SCANCODE_SPACE));
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(engine.input().touch(0).position, (Vec2{270, 480}));
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 0);
}

// Pressed is true for one frame only, while held lasts until the key goes up. Repeat events must
// not raise pressed again. Each round ends with a release, so the second key starts from a clean
// state.
TEST_F(EventTranslatorTest, EscapeAndAndroidBackPressBackOnce) {
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(code);
        send(key(true, code));
        send(key(true, code, true));
        frame();
        EXPECT_TRUE(engine.input().backPressed());
        EXPECT_TRUE(engine.input().backHeld());
        send(key(true, code, true));
        frame();
        EXPECT_FALSE(engine.input().backPressed());
        send(key(false, code));
        frame();
        EXPECT_FALSE(engine.input().backHeld());
    }
}

TEST_F(EventTranslatorTest, TypedTextAndEditKeysReachInputFields) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8, so the accented letter takes two bytes and must come
    // through whole.
    SDL_strlcpy(text.text.text, "Ré", sizeof(text.text.text));
    send(text);
    send(key(true, SDL_SCANCODE_RETURN));
    frame();
    EXPECT_EQ(engine.input().typedText(), "Ré");
    EXPECT_TRUE(engine.input().enterPressed());
    EXPECT_FALSE(engine.input().backspacePressed());
    send(key(true, SDL_SCANCODE_BACKSPACE, true));  // held Backspace keeps deleting
    frame();
    EXPECT_TRUE(engine.input().backspacePressed());
    EXPECT_FALSE(engine.input().enterPressed());
    // Text and Enter last for one frame; left standing, they would be entered again in the next.
    EXPECT_EQ(engine.input().typedText(), "");
}

TEST_F(EventTranslatorTest, TouchFingersUseNormalizedPositionsAndTheirOwnIds) {
    send(finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f));
    send(finger(SDL_FINGERDOWN, 56, 0.3f, 0.25f));
    send(finger(SDL_FINGERDOWN, 57, 0.1f, 0.5f));  // in the bar
    frame();
    // For finger 55, 0.5 × 1000 - 230 = 270 and 0.5 × 960 = 480. SDL's ids are replaced by small
    // ones starting at 1, as 0 belongs to the mouse. Finger 57 is at x = 100, inside the bar, and
    // gets none.
    EXPECT_EQ(touches(), "1:began@270,480 2:began@70,240");
    send(finger(SDL_FINGERMOTION, 56, 0.35f, 0.25f));
    send(finger(SDL_FINGERUP, 55, 0.5f, 0.6f));
    // This finger never became a touch, so its release over the game area must produce nothing.
    send(finger(SDL_FINGERUP, 57, 0.5f, 0.6f));
    frame();
    EXPECT_EQ(touches(), "1:ended@270,576 2:moved@120,240");
    // Events SDL derives from each other are not counted twice.
    send(mouseButton(true, 500, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // Both events lie inside the game area, so only their source ids can keep them out.
    send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    frame();
    EXPECT_EQ(touches(), "2:stationary@120,240");
}

TEST_F(EventTranslatorTest, WindowEventsBecomeHostSignals) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), HostSignal::Quit);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_CLOSE)), HostSignal::Quit);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), HostSignal::Resized);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), HostSignal::Minimized);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_RESTORED)), HostSignal::Restored);

    // Losing focus cancels a held touch, so nothing stays pressed while the game waits.
    send(mouseButton(true, 500, 500));
    frame();
    // The cancellation is only queued here; the touch shows as cancelled in the next frame.
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), HostSignal::FocusLost);
    send(mouseButton(false, 500, 500));  // the release arrives later: already ended
    frame();
    EXPECT_EQ(touches(), "0:cancelled@270,500");
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), HostSignal::FocusGained);
}

// Focus and minimizing are tracked separately, and both must allow frames to run. apply returns
// true only when the running state changes: regaining focus while still minimized returns false,
// and the later restore returns true.
TEST(WindowActivity, FramesRunOnlyFocusedAndNotMinimized) {
    WindowActivity a;
    EXPECT_TRUE(a.running());
    EXPECT_TRUE(a.apply(HostSignal::FocusLost));
    EXPECT_FALSE(a.running());
    EXPECT_FALSE(a.apply(HostSignal::Minimized));  // still stopped
    EXPECT_FALSE(a.apply(HostSignal::FocusGained));
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(a.apply(HostSignal::Restored));
    EXPECT_TRUE(a.running());
    EXPECT_FALSE(a.apply(HostSignal::Resized));
}

} // namespace
} // namespace rr
