/*
 * Runs the game in an SDL window with an OpenGL ES context. open() builds the window, context and
 * framebuffer, begin() starts the clock and hooks drawFrame() into the engine, and end() unhooks
 * it. Each step() drains the events, runs one engine frame, during which the hook draws, and then
 * swaps. While the window is unfocused or minimized no regular frames run and audio is paused. The
 * keptPicture flag links the hook to the swap: drawFrame() sets it when the picture on screen
 * should stay, and swapUnlessKept() obeys it.
 */
#include "engine/host/WindowHost.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/host/EventTranslator.h"
#include "engine/host/FramePacer.h"
#include "engine/host/GameFramebuffer.h"

namespace rr {

namespace {

constexpr int kMaxWindowSide = 16384;
constexpr int kSuspendedWaitMs = 100;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}

} // namespace

struct WindowHost::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool graphicsStarted = false;
    bool keepAwake = false;
    bool warnedFramebuffer = false;
    EventTranslator translator;
    WindowActivity activity;
    GameFramebuffer framebuffer;
    // The loop's clock: seconds since the first step, and the pacing of the frames.
    double ticksPerSecond = 1.0;
    Uint64 origin = 0;
    FramePacer pacer;
    double lastFrameStart = -1.0;  // none yet: the first frame gets one period
    double lastWork = 0.0;         // seconds the last frame's work and swap took
    int targetFrameRate = 0;
    bool waitForEvents = false;    // the game is paused in the background
    int drawnSceneLoads = -1;      // the engine's scene loads at the last drawn or prepared frame
    bool pictureShown = false;     // a frame was drawn and swapped since open()
    bool keptPicture = false;      // this frame prepared instead of drawing: no swap

    double now() const { return static_cast<double>(SDL_GetPerformanceCounter() - origin) / ticksPerSecond; }
};

bool displayAvailable() {
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) return false;
    // Starting video is the real test, as the variables may name a display that cannot be reached.
    // SDL counts subsystem starts, so the quit below undoes only this one.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

WindowHost::WindowHost(Log& log, WindowHostCallbacks callbacks)
    : log_(log), callbacks_(std::move(callbacks)), w_(std::make_unique<Window>()) {}

WindowHost::~WindowHost() { close(); }

bool WindowHost::open(const WindowHostOptions& options, std::string& error) {
    // Opening again starts from a closed host. This does nothing on a fresh one, since close()
    // checks each resource before releasing it.
    close();
    if (options.width <= 0 || options.height <= 0 || options.width > kMaxWindowSide || options.height > kMaxWindowSide) {
        error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) + " is not valid";
        return false;
    }
    options_ = options;
    // The variable can switch finishing on but not off: only the exact value 1 counts, and an
    // option already true stays true.
    if (const char* finish = std::getenv("RAMPART_FINISH_FRAMES")) options_.finishFrames = options_.finishFrames || std::strcmp(finish, "1") == 0;
    // Android's back key arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    w_->videoStarted = true;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // This is a request; framebuffer.load() checks the depth the window really got and falls back
    // to copying below 16 bits.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!w_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    w_->context = SDL_GL_CreateContext(w_->window);
    if (!w_->context || SDL_GL_MakeCurrent(w_->window, w_->context) != 0) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        close();
        return false;
    }
    // Failing to get vsync is no reason to give up, because waitForNextFrame() sleeps until each
    // deadline either way.
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(1) != 0)
        log_.write("HOST", std::string("no vsync (") + SDL_GetError() + "); frames are paced by sleeping");

    // The game area must be known before the framebuffer is sized from it, and load() needs the
    // context made current above.
    updateGameArea();
    if (!w_->framebuffer.load(error, options.drawDirect) || !w_->framebuffer.resize(gameArea().rect.w, gameArea().rect.h, error)) {
        close();
        return false;
    }
    // SDL turns the screen saver off by default; the engine's keep-awake setting decides instead.
    SDL_EnableScreenSaver();
    w_->keepAwake = false;
    w_->activity = {};
    w_->warnedFramebuffer = false;

    // The callback runs with the context current and the framebuffer ready. If it fails,
    // graphicsStarted is still false, so close() does not call shutdownGraphics.
    if (callbacks_.initGraphics) {
        std::string reason;
        if (!callbacks_.initGraphics(reason)) {
            error = "graphics did not start: " + reason;
            close();
            return false;
        }
    }
    w_->graphicsStarted = true;
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    const GameArea& a = gameArea();
    log_.write("HOST", "window " + std::to_string(a.windowW) + "x" + std::to_string(a.windowH) + " (" +
                           std::to_string(a.drawableW) + "x" + std::to_string(a.drawableH) + " pixels) on " +
                           SDL_GetCurrentVideoDriver() + ", OpenGL ES " + std::to_string(major) + "." +
                           std::to_string(minor) +
                           (w_->framebuffer.direct() ? ", drawn straight into the window" : ", drawn through a copy"));
    return true;
}

void WindowHost::close() {
    // Teardown runs in reverse order of open(): the callback and the framebuffer free GL objects
    // and need the context, the context goes before its window, and the window before video. The
    // flags and pointers are reset, so a second call does nothing.
    if (w_->context) {
        SDL_GL_MakeCurrent(w_->window, w_->context);
        if (w_->graphicsStarted && callbacks_.shutdownGraphics) callbacks_.shutdownGraphics();
        w_->framebuffer.destroy();
        SDL_GL_DeleteContext(w_->context);
        w_->context = nullptr;
    }
    w_->graphicsStarted = false;
    w_->pictureShown = false;
    if (w_->window) {
        SDL_DestroyWindow(w_->window);
        w_->window = nullptr;
    }
    if (w_->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        w_->videoStarted = false;
    }
}

void WindowHost::updateGameArea() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w_->window, &w, &h);
    SDL_GL_GetDrawableSize(w_->window, &dw, &dh);
    // Both sizes are kept because events arrive in window units while drawing happens in pixels.
    w_->translator.setGameArea(makeGameArea(w, h, dw, dh));
}

void WindowHost::drawFrame(const Engine& engine) {
    const bool newScene = engine.sceneLoads() != w_->drawnSceneLoads;
    // Stored before the choice below, so only the first frame after a load is prepared. When the
    // count goes from 1 to 2, that frame keeps the old picture and the next one draws, unless
    // another scene has loaded.
    w_->drawnSceneLoads = engine.sceneLoads();
    // Without a picture shown since open() there is nothing to keep on screen, so the frame is
    // drawn even though the scene is new.
    w_->keptPicture = newScene && w_->pictureShown && callbacks_.prepare;
    const GameArea& a = gameArea();
    if (w_->keptPicture) {
        callbacks_.prepare(a.rect.w, a.rect.h);
        return;
    }
    std::string error;
    // A failed resize leaves the width at 0, so the render callback is skipped and present()
    // paints the window black. The warning is written once per open(), not every frame.
    if (!w_->framebuffer.resize(a.rect.w, a.rect.h, error) && !w_->warnedFramebuffer) {
        log_.write("HOST", error + "; the game is not drawn");
        w_->warnedFramebuffer = true;
    }
    if (w_->framebuffer.width() > 0 && callbacks_.render) {
        w_->framebuffer.bindForDrawing(a);
        callbacks_.render(w_->framebuffer.width(), w_->framebuffer.height());
    }
    w_->framebuffer.present(a);
    // Called after present() has bound the window's framebuffer and before the swap, so the
    // finished picture can still be read. Prepared frames do not get here.
    if (callbacks_.beforePresent) callbacks_.beforePresent(a.drawableW, a.drawableH);
}

void WindowHost::setSuspended(Engine& engine, bool suspended) {
    if (AudioDevice* audio = engine.service<AudioDevice>()) {
        if (suspended)
            audio->pauseAll();
        else
            audio->resumeAll();
    }
    log_.write("HOST", suspended ? "window in the background; game paused" : "window back; game goes on");
    if (callbacks_.suspended) callbacks_.suspended(suspended);
    // A held game draws one more picture, of it waiting, for the window out of focus to show.
    if (suspended && engine.held()) {
        // A value left from the last frame could suppress the swap; drawFrame() may set it again
        // during this frame. The frame time of 0 adds no game time.
        w_->keptPicture = false;
        engine.frame(0);
        swapUnlessKept();
    }
}

void WindowHost::swapUnlessKept() {
    // Nothing was drawn into the back buffer, and its contents are undefined after a swap, so
    // swapping now could show garbage.
    if (w_->keptPicture) return;
    // Waiting here, before the swap, makes the work time measured in step() include the driver's
    // drawing.
    if (options_.finishFrames) w_->framebuffer.finish();
    SDL_GL_SwapWindow(w_->window);
    w_->pictureShown = true;
}

bool WindowHost::isOpen() const { return w_->window != nullptr; }

const GameArea& WindowHost::gameArea() const { return w_->translator.gameArea(); }

bool WindowHost::setClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void WindowHost::begin(Engine& engine) {
    if (!w_->window) {
        log_.write("HOST", "run without an open window");
        return;
    }
    // The hook holds this host and the engine by reference, so end() has to remove it before
    // either is destroyed.
    engine.setRenderHook([this, &engine] { drawFrame(engine); });
    w_->ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // The origin must be set before pacer.reset(), which reads now(); the clock then starts near
    // 0.
    w_->origin = SDL_GetPerformanceCounter();
    w_->pacer.reset(w_->now());
    w_->lastFrameStart = -1.0;
    w_->lastWork = 0.0;
    w_->waitForEvents = false;
    w_->drawnSceneLoads = -1;
    frameTimes_.clear();
}

HostStep WindowHost::step(Engine& engine) {
    if (!w_->window) return HostStep::Done;
    SDL_Event event;
    bool quit = false;
    // The queue is drained completely before a quit is acted on, so events queued behind it are
    // still handled.
    while (SDL_PollEvent(&event)) {
        HostSignal signal = w_->translator.handle(event, engine.input());
        if (signal == HostSignal::Quit) quit = true;
        if (signal == HostSignal::Resized) updateGameArea();
        // apply() is true only when running() flips: losing focus and then being minimized pauses
        // the game once, and it resumes only when both are undone.
        if (w_->activity.apply(signal)) setSuspended(engine, !w_->activity.running());
    }
    if (quit) return HostStep::Done;
    w_->waitForEvents = !w_->activity.running();
    // Resetting lastFrameStart gives the first frame after the return one normal period as its
    // time, and keeps the absence out of the pacing statistics.
    if (w_->waitForEvents) {
        // Game time stands still: no frames until the window is back.
        w_->lastFrameStart = -1.0;
        return HostStep::Idle;
    }
    // Runs after all events and before the frame, so each moved touch contributes one position,
    // its latest.
    w_->translator.flush(engine.input());
    const GameArea& area = gameArea();
    engine.input().setScreenSize(area.rect.w, area.rect.h);
    engine.input().setPixelsPerPoint(pixelsPerPoint(area));
    if (engine.keepScreenAwake() != w_->keepAwake) {
        w_->keepAwake = engine.keepScreenAwake();
        if (w_->keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    double start = w_->now();
    int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
    // With maxFrameTime at 0.1, a stall of 0.25 s moves the game on by 0.1 s. The fallback rate of
    // 60 matters only for a frame without a predecessor.
    double dt = w_->lastFrameStart < 0 ? 1.0 / fps : clampFrameTime(start - w_->lastFrameStart, options_.maxFrameTime);
    // The interval is recorded unclamped, so stalls show up in the statistics. It is paired with
    // the work of the frame that began it, which is why lastWork is updated only further down.
    if (w_->lastFrameStart >= 0) frameTimes_.add(start - w_->lastFrameStart, w_->lastWork);
    w_->lastFrameStart = start;
    w_->keptPicture = false;
    engine.frame(dt);
    swapUnlessKept();
    w_->lastWork = w_->now() - start;
    // Read after the frame because the game may have changed it, and kept because
    // waitForNextFrame() is not given the engine.
    w_->targetFrameRate = engine.targetFrameRate();
    return HostStep::Ran;
}

void WindowHost::waitForNextFrame() {
    if (w_->waitForEvents) {
        // With a null event SDL leaves what arrived in the queue for the next step(). The wait
        // ends early on an event and otherwise after kSuspendedWaitMs.
        SDL_WaitEventTimeout(nullptr, kSuspendedWaitMs);
        // Moves the deadline along with the wait, so the time in the background does not count as
        // a backlog.
        w_->pacer.reset(w_->now());
        return;
    }
    // A target of 0 or less gives 0 here, so the loop runs without sleeping.
    Uint32 ms = sleepMilliseconds(w_->pacer.sleepBeforeNextFrame(w_->targetFrameRate, w_->now()));
    if (ms > 0) SDL_Delay(ms);
}

void WindowHost::end(Engine& engine) {
    // A loop that ends in the background must not leave audio paused. The default activity counts
    // as running, which matches the resume below.
    if (!w_->activity.running()) {
        w_->activity = {};
        setSuspended(engine, false);
    }
    w_->waitForEvents = false;
    engine.setRenderHook({});
}

} // namespace rr
