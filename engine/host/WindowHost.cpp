#include "engine/host/WindowHost.h"

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace rr {

namespace {

constexpr int kMaxWindowSide = 16384;
constexpr int kSuspendedWaitMs = 100;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

bool displayAvailable() {
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

WindowHost::WindowHost(Log& log, WindowHostCallbacks callbacks) : log_(log), callbacks_(std::move(callbacks)) {}

WindowHost::~WindowHost() { close(); }

bool WindowHost::open(const WindowHostOptions& options, std::string& error) {
    close();
    if (options.width <= 0 || options.height <= 0 || options.width > kMaxWindowSide || options.height > kMaxWindowSide) {
        error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) + " is not valid";
        return false;
    }
    options_ = options;
    // Android's back key arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        close();
        return false;
    }
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(1) != 0)
        log_.write("HOST", std::string("no vsync (") + SDL_GetError() + "); frames are paced by sleeping");

    updateGameArea();
    if (!framebuffer_.load(error) || !framebuffer_.resize(gameArea().rect.w, gameArea().rect.h, error)) {
        close();
        return false;
    }
    // SDL turns the screen saver off by default; the engine's keep-awake setting decides instead.
    SDL_EnableScreenSaver();
    keepAwake_ = false;
    activity_ = {};
    warnedFramebuffer_ = false;

    if (callbacks_.initGraphics) {
        std::string reason;
        if (!callbacks_.initGraphics(reason)) {
            error = "graphics did not start: " + reason;
            close();
            return false;
        }
    }
    graphicsStarted_ = true;
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    const GameArea& a = gameArea();
    log_.write("HOST", "window " + std::to_string(a.windowW) + "x" + std::to_string(a.windowH) + " (" +
                           std::to_string(a.drawableW) + "x" + std::to_string(a.drawableH) + " pixels) on " +
                           SDL_GetCurrentVideoDriver() + ", OpenGL ES " + std::to_string(major) + "." +
                           std::to_string(minor));
    return true;
}

void WindowHost::close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        if (graphicsStarted_ && callbacks_.shutdownGraphics) callbacks_.shutdownGraphics();
        framebuffer_.destroy();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    graphicsStarted_ = false;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

void WindowHost::updateGameArea() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    translator_.setGameArea(makeGameArea(w, h, dw, dh));
}

void WindowHost::drawFrame() {
    const GameArea& a = gameArea();
    std::string error;
    if (!framebuffer_.resize(a.rect.w, a.rect.h, error) && !warnedFramebuffer_) {
        log_.write("HOST", error + "; the game is not drawn");
        warnedFramebuffer_ = true;
    }
    if (framebuffer_.width() > 0 && callbacks_.render) {
        framebuffer_.bindForDrawing();
        callbacks_.render(framebuffer_.width(), framebuffer_.height());
    }
    framebuffer_.present(a);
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
}

long long WindowHost::run(Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted) {
    if (!window_) {
        log_.write("HOST", "run() without an open window");
        return 0;
    }
    engine.setRenderHook([this] { drawFrame(); });
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 origin = SDL_GetPerformanceCounter();
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - origin) / ticksPerSecond; };

    FramePacer pacer;
    pacer.reset(now());
    double lastFrameStart = -1.0;  // none yet: the first frame gets one period
    double lastWork = 0.0;         // seconds the last frame's work and swap took
    frameTimes_.clear();
    long long frames = 0;
    bool quit = false;
    while (!quit && !interrupted && !engine.quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HostSignal signal = translator_.handle(event, engine.input());
            if (signal == HostSignal::Quit) quit = true;
            if (signal == HostSignal::Resized) updateGameArea();
            if (activity_.apply(signal)) setSuspended(engine, !activity_.running());
        }
        if (quit) break;
        if (!activity_.running()) {
            // Game time stands still: no frames until the window is back.
            SDL_WaitEventTimeout(nullptr, kSuspendedWaitMs);
            lastFrameStart = -1.0;
            pacer.reset(now());
            continue;
        }
        translator_.flush(engine.input());
        const GameArea& area = gameArea();
        engine.input().setScreenSize(area.rect.w, area.rect.h);
        if (engine.keepScreenAwake() != keepAwake_) {
            keepAwake_ = engine.keepScreenAwake();
            if (keepAwake_)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        }

        double start = now();
        int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
        double dt = lastFrameStart < 0 ? 1.0 / fps : clampFrameTime(start - lastFrameStart, options_.maxFrameTime);
        if (lastFrameStart >= 0) frameTimes_.add(start - lastFrameStart, lastWork);
        lastFrameStart = start;
        engine.frame(dt);
        SDL_GL_SwapWindow(window_);
        lastWork = now() - start;
        ++frames;

        Uint32 ms = sleepMilliseconds(pacer.sleepBeforeNextFrame(engine.targetFrameRate(), now()));
        if (ms > 0) SDL_Delay(ms);
    }
    if (!activity_.running()) {
        activity_ = {};
        setSuspended(engine, false);
    }
    engine.setRenderHook({});
    return frames;
}

} // namespace rr
