// A real window on SDL's offscreen video driver (an OpenGL ES context without a display).

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"

#include <SDL.h>
#include <SDL_opengles2.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace rr {
namespace {

using test::ScopedEnv;

// Mesa unloads its driver when the window's display closes, and LeakSanitizer then reports the
// driver's own small allocations as leaks from an unknown module. Keeping the loaded driver
// modules in memory to the end of the test program keeps them traceable and reachable.
void keepGlDriversLoaded() {
    // The walk visits each module loaded at that moment, so this has to run while the driver is in
    // memory: after the window has opened and before it closes. Calling it again is harmless,
    // since pinning a pinned module changes nothing.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            // RTLD_NOLOAD gives a handle only to a module already loaded and never brings in a new
            // one; RTLD_NODELETE then keeps it mapped whatever is closed later. The handle is
            // dropped on purpose, as nothing here is meant to release it.
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero carries on to the next module; any other value would end the walk at the first
            // one.
            return 0;
        },
        nullptr);
}

// glReadPixels writes a single RGBA byte pixel straight into this struct, so it must stay four
// bytes in this order.
struct Pixel {
    unsigned char r = 0, g = 0, b = 0, a = 0;
};

// Filled in two steps: the render callback pushes the entry with the size and the drawn pixel,
// then beforePresent completes the same entry with the window's pixels.
struct Frame {
    int w = 0, h = 0;  // as the render callback got them
    Pixel drawn;       // centre of the game's framebuffer
    int windowW = 0, windowH = 0;
    Pixel centre, bar, barTop;  // in the window, after the game was placed
};

/// GL calls of the test's own drawing, looked up through SDL like the host's.
struct TestGl {
    // The lookups run when the object is constructed, which is why the tests build it inside
    // initGraphics, once the host has a GL context, and hold it by pointer until then.
    PFNGLCLEARCOLORPROC clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
    PFNGLCLEARPROC clear = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
    PFNGLREADPIXELSPROC readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
    PFNGLGETINTEGERVPROC getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    PFNGLSCISSORPROC scissor = reinterpret_cast<PFNGLSCISSORPROC>(SDL_GL_GetProcAddress("glScissor"));
    PFNGLENABLEPROC enable = reinterpret_cast<PFNGLENABLEPROC>(SDL_GL_GetProcAddress("glEnable"));
    PFNGLDISABLEPROC disable = reinterpret_cast<PFNGLDISABLEPROC>(SDL_GL_GetProcAddress("glDisable"));
    // GL counts y from the bottom, so a large y is near the top of the window. The pixel comes
    // from whichever framebuffer is bound at the time of the call.
    Pixel at(int x, int y) const {
        Pixel p;
        readPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
        return p;
    }
};

TEST(WindowHost, RunsFramesInAnOffscreenWindow) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Log log;
    log.setEcho(false);
    std::vector<Frame> frames;
    std::unique_ptr<TestGl> gl;
    bool shutDown = false;
    WindowHostCallbacks callbacks;
    callbacks.initGraphics = [&](std::string&) {
        gl = std::make_unique<TestGl>();
        // A missing entry point makes the open fail here instead of crashing in the first frame.
        return gl->readPixels != nullptr;
    };
    callbacks.render = [&](int w, int h) {
        // Like the renderer: clear all of the game's area (the viewport) to orange.
        GLint viewport[4] = {};
        // The corner is read back, not taken as 0,0: when the game is drawn straight into the
        // window its area starts beside the bar. glClear ignores the viewport, so the scissor box
        // is what keeps the orange off the bars.
        gl->getIntegerv(GL_VIEWPORT, viewport);
        gl->enable(GL_SCISSOR_TEST);
        gl->scissor(viewport[0], viewport[1], w, h);
        gl->clearColor(1.0f, 0.5f, 0.0f, 1.0f);
        gl->clear(GL_COLOR_BUFFER_BIT);
        // The scissor test is context state; left on, it would also clip what is drawn after this
        // callback.
        gl->disable(GL_SCISSOR_TEST);
        Frame f;
        f.w = w;
        f.h = h;
        f.drawn = gl->at(viewport[0] + w / 2, viewport[1] + h / 2);
        frames.push_back(f);
    };
    callbacks.beforePresent = [&](int w, int h) {
        // Relies on render having pushed this frame's entry just before.
        Frame& f = frames.back();
        f.windowW = w;
        f.windowH = h;
        f.centre = gl->at(w / 2, h / 2);
        // The bars are (1000 - 540) / 2 = 230 pixels wide, so x 100 is inside the left one and x
        // 995 inside the right one.
        f.bar = gl->at(100, h / 2);
        f.barTop = gl->at(w - 5, h - 5);
    };
    callbacks.shutdownGraphics = [&] { shutDown = true; };

    // Declared after everything the callbacks capture by reference, so it is destroyed before any
    // of that.
    WindowHost host(log, callbacks);
    WindowHostOptions options;
    options.width = 1000;
    options.height = 960;
    std::string error;
    if (!host.open(options, error)) {
        // Only this opening of the message means the machine lacks the driver; any other reason is
        // a real failure and must not be skipped.
        if (error.rfind("cannot start video", 0) == 0)  // the driver itself is missing
            GTEST_SKIP() << "SDL's offscreen video driver is unavailable: " << error;
        FAIL() << error;
    }
    keepGlDriversLoaded();

    Engine engine(log);
    volatile std::sig_atomic_t interrupted = 0;
    EXPECT_EQ(runHost(host, engine, 3, interrupted), 3);
    EXPECT_EQ(engine.frameCount(), 3u);
    EXPECT_GT(engine.time(), 0.0);
    // Each frame's time is capped at maxFrameTime, so three frames can't exceed three caps however
    // slow the machine is.
    EXPECT_LE(engine.time(), 3 * options.maxFrameTime + 1e-9);
    // Input is measured in the game's area, not the window: 960 high at nine by sixteen is 540
    // wide.
    EXPECT_EQ(engine.input().screenWidth(), 540);
    EXPECT_EQ(engine.input().screenHeight(), 960);

    ASSERT_EQ(frames.size(), 3u);
    const Frame& f = frames.back();
    EXPECT_EQ(f.w, 540);
    EXPECT_EQ(f.h, 960);
    EXPECT_EQ(f.drawn.r, 255);
    EXPECT_EQ(f.windowW, 1000);
    EXPECT_EQ(f.windowH, 960);
    // The game sits in the middle, the bars beside it are black.
    EXPECT_EQ(f.centre.r, 255);
    // A green of 0.5 is 127.5 of 255, which may be stored as 127 or 128.
    EXPECT_NEAR(f.centre.g, 128, 1);
    EXPECT_EQ(f.centre.b, 0);
    EXPECT_EQ(f.bar.r, 0);
    EXPECT_EQ(f.bar.g, 0);
    EXPECT_EQ(f.barTop.r, 0);

    // A quit request ends the run before the frame limit.
    engine.quit();
    EXPECT_EQ(runHost(host, engine, 10, interrupted), 0);
    // The second close further down must simply return, as the window is already gone.
    host.close();
    EXPECT_TRUE(shutDown);
    EXPECT_FALSE(host.isOpen());
    host.close();
}

// The renderer's picture of a small scene (a lit ramp under the sky, a clipped interface
// quad) in a window with bars beside the game, read back whole from the window.
std::vector<unsigned char> windowPicture(bool direct, int& width, int& height, bool& drewDirect) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    SceneObject* cam = engine.create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 4, -14});
    cam->transform().lookAt({0, 0, 0});
    cam->addComponent<Camera>();
    engine.create("Sun")->addComponent<DirectionalLight>()->transform().setLocalEulerAngles({40, 20, 0});
    auto material = std::make_shared<Material>();
    material->color = {0.9f, 0.6f, 0.2f, 1};
    engine.create("Ramp")->addComponent<MeshRenderer>(std::make_shared<Mesh>(makeRamp(8, 6, 2)), material);
    UiDrawList ui;
    // The quad reaches past its clip on every side, so the clip alone decides where its edges
    // show.
    UiQuad clipped{20, 20, 300, 120};
    clipped.color = {0.2f, 0.4f, 1, 0.8f};
    clipped.clipX0 = 40;
    clipped.clipY0 = 30;
    clipped.clipX1 = 200;
    clipped.clipY1 = 100;
    ui.quads.push_back(clipped);

    Renderer renderer(log);
    std::unique_ptr<TestGl> gl;
    // Each frame overwrites the picture, so the caller gets the last one. If the window can't
    // open, the result is empty and the output arguments keep the caller's values.
    std::vector<unsigned char> picture;
    WindowHostCallbacks callbacks;
    callbacks.initGraphics = [&](std::string& why) {
        gl = std::make_unique<TestGl>();
        return renderer.init(why);
    };
    callbacks.render = [&](int w, int h) { renderer.render(engine, w, h, &ui); };
    callbacks.beforePresent = [&](int w, int h) {
        width = w;
        height = h;
        // Widened before multiplying so the product is worked out in size_t. Four-byte pixels
        // leave no padding at the row ends under GL's default packing, so w * h * 4 is exact.
        picture.resize(static_cast<std::size_t>(w) * h * 4);
        gl->readPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    };
    callbacks.shutdownGraphics = [&] { renderer.shutdown(); };
    WindowHost host(log, callbacks);
    WindowHostOptions options;
    // 700 wide leaves (700 - 540) / 2 = 80 pixels of bar on each side, which the caller's sample
    // points count on.
    options.width = 700;
    options.height = 960;
    options.drawDirect = direct;
    std::string error;
    if (!host.open(options, error)) {
        // FAIL and the ASSERT macros return void, so they can't be used in a function that returns
        // a picture.
        ADD_FAILURE() << error;
        return {};
    }
    keepGlDriversLoaded();
    // The log is where the host tells which way it draws; without this check, two runs that took
    // the same path would compare equal and prove nothing.
    drewDirect = log.contains("drawn straight into the window");
    volatile std::sig_atomic_t interrupted = 0;
    runHost(host, engine, 2, interrupted);
    host.close();
    return picture;
}

TEST(WindowHost, DrawingStraightIntoTheWindowGivesThePictureOfTheCopiedFramebuffer) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    // Asked beforehand because windowPicture reports a failed open as a test failure, not as a
    // skip.
    if (!displayAvailable()) GTEST_SKIP() << "SDL's offscreen video driver is unavailable";
    int w = 0, h = 0, copiedW = 0, copiedH = 0;
    // Both flags start at the opposite of what is expected, so a run that never sets them can't
    // pass.
    bool direct = false, copiedDirect = true;
    const std::vector<unsigned char> straight = windowPicture(true, w, h, direct);
    const std::vector<unsigned char> copied = windowPicture(false, copiedW, copiedH, copiedDirect);
    EXPECT_TRUE(direct);
    EXPECT_FALSE(copiedDirect);
    ASSERT_EQ(w, 700);
    ASSERT_EQ(h, 960);
    ASSERT_EQ(copiedW, w);
    // The lookups below index this buffer directly, so its size and content must be settled first.
    ASSERT_FALSE(straight.empty());
    EXPECT_TRUE(straight == copied);
    // Rows from the bottom: the bars (80 pixels each side) are black, the game is drawn.
    auto at = [&](int x, int y) { return &straight[(static_cast<std::size_t>(y) * w + x) * 4]; };
    // The game covers columns 80 to 619; 79 and 620 are the bar columns right against it, where an
    // off-by-one would show.
    for (int x : {0, 79, 620, 699}) EXPECT_EQ(at(x, 480)[0] + at(x, 480)[1] + at(x, 480)[2], 0) << "bar at x " << x;
    EXPECT_GT(at(350, 950)[2], 0) << "the sky at the top of the game";
    // The interface quad shows only inside its clip: (40..200, 30..100) from the game's top left.
    const unsigned char *inside = at(80 + 100, 960 - 60), *outside = at(80 + 250, 960 - 60);
    // Both points are in the quad on the same row, at game x 100 and 250; only the first is within
    // the clip, so the quad's blue over the sky has to separate them.
    EXPECT_GT(std::abs(inside[0] - outside[0]) + std::abs(inside[2] - outside[2]), 40) << "the clipped quad over the sky";
}

// SDL copies the event into its queue, so the local may go out of scope. Nothing happens until the
// host next reads events.
void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

TEST(WindowHost, LosingFocusPausesGameTimeAndTellsTheApp) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Log log;
    log.setEcho(false);
    Engine engine(log);
    std::vector<bool> pauses;
    std::vector<double> timeAtRender;
    WindowHostCallbacks callbacks;
    callbacks.initGraphics = [](std::string&) { return true; };
    callbacks.render = [&](int, int) {
        timeAtRender.push_back(engine.time());
        // Sent during the first draw, so that frame still finishes and the host finds the loss
        // before starting the second.
        if (timeAtRender.size() == 1) pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    };
    callbacks.suspended = [&](bool suspended) {
        pauses.push_back(suspended);
        if (!suspended) return;
        EXPECT_EQ(engine.frameCount(), 1u) << "a frame ran after the focus was lost";
        // 200 ms is about twelve frames at 60 Hz, long enough to stand out if it leaked into game
        // time.
        SDL_Delay(200);  // the player is away for a while
        // The test has to send the return itself; nothing else would end the pause.
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    WindowHost host(log, callbacks);
    std::string error;
    if (!host.open({}, error)) {
        if (error.rfind("cannot start video", 0) == 0)
            GTEST_SKIP() << "SDL's offscreen video driver is unavailable: " << error;
        FAIL() << error;
    }
    keepGlDriversLoaded();
    volatile std::sig_atomic_t interrupted = 0;
    EXPECT_EQ(runHost(host, engine, 3, interrupted), 3);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The frame after the pause advances one frame period, not the time away.
    ASSERT_EQ(timeAtRender.size(), 3u);
    // Entry 0 was taken before the pause and entry 1 after it, so their difference is exactly the
    // step that could have swallowed the absence.
    EXPECT_NEAR(timeAtRender[1] - timeAtRender[0], 1.0 / 60.0, 1e-9);
    host.close();
}

TEST(WindowHost, AGameHeldAsTheFocusGoesDrawsItsWaitingPictureAtOnce) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Log log;
    log.setEcho(false);
    Engine engine(log);
    // The -1 values show that a callback never ran, which a count of 0 could not.
    int renders = 0, rendersAtPause = -1, rendersAtReturn = -1;
    WindowHostCallbacks callbacks;
    callbacks.initGraphics = [](std::string&) { return true; };
    callbacks.render = [&](int, int) {
        if (++renders == 1) pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    };
    callbacks.suspended = [&](bool suspended) {
        if (!suspended) {
            rendersAtReturn = renders;
            return;
        }
        engine.holdUntilTap();  // as the game does: it waits for a tap, showing so
        rendersAtPause = renders;
        // The return is already queued when this callback ends, yet the held picture must still be
        // drawn before the host reports it: renders goes from 1 to 2 in between.
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    WindowHost host(log, callbacks);
    std::string error;
    if (!host.open({}, error)) {
        if (error.rfind("cannot start video", 0) == 0)
            GTEST_SKIP() << "SDL's offscreen video driver is unavailable: " << error;
        FAIL() << error;
    }
    keepGlDriversLoaded();
    volatile std::sig_atomic_t interrupted = 0;
    runHost(host, engine, 3, interrupted);
    EXPECT_EQ(rendersAtPause, 1);
    EXPECT_EQ(rendersAtReturn, 2) << "one picture drawn while the window was away";
    // Only the first frame ran unheld, so the clock stops at one period although the run went on.
    EXPECT_EQ(engine.time(), 1.0 / 60.0) << "held frames keep game time still";
    host.close();
}

// A scene loaded while the window shows a picture: its first frame readies what it draws and the
// window keeps the picture before; the frame after draws it. The program's first frame always draws,
// and an app without the readying callback draws every frame.
TEST(WindowHost, AScenesFirstFrameReadiesItsPictureWhileTheWindowKeepsTheOneBefore) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Log log;
    log.setEcho(false);
    const auto run = [&](bool readying, std::vector<std::string>& calls) {
        // A new engine for each run starts the frame count at 0 and scene 0 afresh, so the two
        // call lists can be compared.
        Engine engine(log);
        engine.registerScene(0, "first", [](Engine&) {});
        engine.registerScene(1, "second", [](Engine&) {});
        engine.loadSceneNow(0);
        // Tags each call with the scene current at that moment, giving entries such as "draw0" or
        // "ready1".
        const auto note = [&](const char* what) { calls.push_back(what + std::to_string(engine.sceneIndex())); };
        WindowHostCallbacks callbacks;
        callbacks.initGraphics = [](std::string&) { return true; };
        callbacks.render = [&](int, int) {
            note("draw");
            // The load is only requested here, so the second frame is still shown as scene 0 and
            // the third is the first of scene 1. loadSceneNow above switches at once.
            if (engine.frameCount() == 2) engine.loadScene(1);
        };
        if (readying) callbacks.prepare = [&](int w, int h) {
            EXPECT_EQ(w, 540);
            EXPECT_EQ(h, 960);
            note("ready");
        };
        callbacks.beforePresent = [&](int, int) { note("shown"); };
        WindowHost host(log, callbacks);
        std::string error;
        // The reason is handed back because GTEST_SKIP can't be used in a lambda that returns a
        // string; an empty string means the run went through.
        if (!host.open({}, error)) return error;
        keepGlDriversLoaded();
        volatile std::sig_atomic_t interrupted = 0;
        // The readying frame counts towards the four although it shows nothing.
        EXPECT_EQ(runHost(host, engine, 4, interrupted), 4);
        host.close();
        return std::string();
    };
    std::vector<std::string> withReadying, without;
    const std::string error = run(true, withReadying);
    if (error.rfind("cannot start video", 0) == 0) GTEST_SKIP() << "SDL's offscreen video driver is unavailable: " << error;
    ASSERT_EQ(error, "");
    // Frames one and two draw and show scene 0, frame three only readies scene 1, frame four draws
    // and shows it. There is no "ready0", since the program's first frame has no earlier picture
    // to keep.
    EXPECT_EQ(withReadying, (std::vector<std::string>{"draw0", "shown0", "draw0", "shown0", "ready1", "draw1", "shown1"}));
    ASSERT_EQ(run(false, without), "");
    EXPECT_EQ(without, (std::vector<std::string>{"draw0", "shown0", "draw0", "shown0", "draw1", "shown1", "draw1", "shown1"}));
}

TEST(WindowHost, OpeningWithoutADisplayFailsWithTheReason) {
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video");
    Log log;
    log.setEcho(false);
    bool graphicsStarted = false;
    WindowHostCallbacks callbacks;
    // Assigns and returns true in one go; the flag staying false proves the host gave up before
    // reaching graphics.
    callbacks.initGraphics = [&](std::string&) { return graphicsStarted = true; };
    WindowHost host(log, callbacks);
    std::string error;
    EXPECT_FALSE(host.open({}, error));
    EXPECT_NE(error.find("no-such-video"), std::string::npos) << error;
    EXPECT_FALSE(host.isOpen());
    EXPECT_FALSE(graphicsStarted);

    Engine engine(log);
    volatile std::sig_atomic_t interrupted = 0;
    // Running a host that isn't open returns at once with no frames and leaves the engine
    // untouched.
    EXPECT_EQ(runHost(host, engine, 3, interrupted), 0);
    EXPECT_EQ(engine.frameCount(), 0u);

    // The driver named above still doesn't exist, yet the reason must be the size, so the size has
    // to be checked before video is started.
    WindowHostOptions tooBig;
    tooBig.width = 0;
    EXPECT_FALSE(host.open(tooBig, error));
    EXPECT_NE(error.find("not valid"), std::string::npos) << error;
}

TEST(WindowHost, AFailingGraphicsStartClosesTheWindow) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Log log;
    log.setEcho(false);
    bool shutDown = false;
    WindowHostCallbacks callbacks;
    callbacks.initGraphics = [](std::string& why) {
        // Pinned in here because a failed start closes the window before open returns, and by then
        // the driver may already be unloaded.
        keepGlDriversLoaded();
        why = "no shaders";
        return false;
    };
    callbacks.shutdownGraphics = [&] { shutDown = true; };
    WindowHost host(log, callbacks);
    std::string error;
    bool opened = host.open({}, error);
    if (!opened && error.rfind("cannot start video", 0) == 0)
        GTEST_SKIP() << "SDL's offscreen video driver is unavailable: " << error;
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("no shaders"), std::string::npos) << error;
    EXPECT_FALSE(host.isOpen());
    // The shutdown callback pairs with a start that succeeded, so it must not be called for one
    // that failed.
    EXPECT_FALSE(shutDown);  // it never started
}

TEST(WindowHost, NoDisplayIsNamedWithoutDisplayVariablesOrAChosenVideoDriver) {
    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    {
        // Limited to its own block so that the variable is unset for this one check only.
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        EXPECT_FALSE(displayAvailable());
    }
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    // A chosen driver that works is enough, even with both display variables gone.
    EXPECT_TRUE(displayAvailable());
    // Laid over the setting above: a driver name counts only if SDL can really use it, not merely
    // because one is given.
    ScopedEnv missing("SDL_VIDEODRIVER", "no-such-driver");
    EXPECT_FALSE(displayAvailable());
}

} // namespace
} // namespace rr
