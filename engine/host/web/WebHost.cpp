/*
 * Runs the engine from the browser's animation frames and draws it on the page's canvas. After
 * open() succeeds, start() registers the loop and returns; each callback then goes through
 * animationFrame() and step() to the engine, whose render hook leads back to drawFrame().
 * Hidden-page and lost-context events arrive outside that path and meet in updatePaused(), which
 * merges them into one paused state that step() obeys.
 */
#include "engine/host/web/WebHost.h"

#include <SDL.h>
#include <algorithm>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/host/FramePacer.h"

namespace rr {

namespace {

// Also the length of a clock-driven frame with no earlier start to measure from: the first one,
// and the first after a pause.
constexpr double kFixedStep = 1.0 / 60.0;

SDL_Window* asWindow(void* w) { return static_cast<SDL_Window*>(w); }

// Set by begin(), cleared by end() and the destructor; while it is null the page's calls do
// nothing.
WebHost* gRunning = nullptr;  // the host the page's calls below reach

// True: the event's default is prevented, which a lost context needs to be restored at all.
EM_BOOL onContextLost(int, const void*, void* host) {
    static_cast<WebHost*>(host)->setContextLost(true);
    return EM_TRUE;
}
EM_BOOL onContextRestored(int, const void*, void* host) {
    static_cast<WebHost*>(host)->setContextLost(false);
    return EM_TRUE;
}

} // namespace

// Called by the page (web/index.html).
extern "C" {
EMSCRIPTEN_KEEPALIVE void rampart_page_hidden(int hidden) {
    if (gRunning) gRunning->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void rampart_page_back() {
    if (gRunning) gRunning->back();
}
}

WebHost::WebHost(Log& log, WebHostCallbacks callbacks) : log_(log), callbacks_(std::move(callbacks)) {}

WebHost::~WebHost() {
    if (gRunning == this) gRunning = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(asWindow(window_));
}

bool WebHost::open(const WebHostOptions& options, std::string& error) {
    options_ = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first. WebGL 2 corresponds to OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The page sizes the canvas with CSS; a resizable high-density window makes SDL follow it at
    // the device's pixel ratio, through resizes and rotations.
    window_ = SDL_CreateWindow("Rampart Run", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("cannot use the page's canvas: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(asWindow(window_));
    if (!context_ || SDL_GL_MakeCurrent(asWindow(window_), static_cast<SDL_GLContext>(context_)) != 0) {
        error = std::string("this browser gives no WebGL 2: ") + SDL_GetError();
        return false;
    }
    // The framebuffer takes its size from the game area, so the area is measured before it.
    updateGameArea();
    if (!framebuffer_.load(error) || !framebuffer_.resize(translator_.gameArea().rect.w, translator_.gameArea().rect.h, error))
        return false;
    if (callbacks_.initGraphics && !callbacks_.initGraphics(error)) return false;
    emscripten_set_webglcontextlost_callback("#canvas", this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", this, EM_FALSE, onContextRestored);
    const GameArea& a = translator_.gameArea();
    log_.write("HOST", "canvas " + std::to_string(a.windowW) + "x" + std::to_string(a.windowH) + " (" +
                           std::to_string(a.drawableW) + "x" + std::to_string(a.drawableH) + " pixels), WebGL 2" +
                           (options_.fixedStep ? ", fixed game-time step" : ""));
    return true;
}

void WebHost::begin(Engine& engine) {
    engine_ = &engine;
    gRunning = this;
    engine.setRenderHook([this] { drawFrame(); });
}

void WebHost::end(Engine& engine) {
    engine.setRenderHook({});
    if (gRunning == this) gRunning = nullptr;
}

void WebHost::start(Engine& engine) {
    begin(engine);
    // 0 frames a second: the browser's animation frames; do not simulate an endless loop, so
    // start() returns and main() ends while the page goes on.
    emscripten_set_main_loop_arg(&WebHost::frameCallback, this, 0, 0);
}

void WebHost::frameCallback(void* self) { static_cast<WebHost*>(self)->animationFrame(); }

void WebHost::updateGameArea() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(asWindow(window_), &w, &h);
    SDL_GL_GetDrawableSize(asWindow(window_), &dw, &dh);
    translator_.setGameArea(makeGameArea(w, h, dw, dh));
}

void WebHost::drawFrame() {
    if (!draw_) return;
    const GameArea& a = translator_.gameArea();
    std::string error;
    // Follows the area step() has just measured, so a rotated phone gets a picture of the new size
    // in the same frame. A failed resize shows nothing new; a framebuffer of zero width skips only
    // the render callback.
    if (!framebuffer_.resize(a.rect.w, a.rect.h, error)) return;
    if (framebuffer_.width() > 0 && callbacks_.render) {
        framebuffer_.bindForDrawing(a);
        callbacks_.render(framebuffer_.width(), framebuffer_.height());
    }
    framebuffer_.present(a);
}

void WebHost::setHidden(bool hidden) {
    if (hidden == hidden_ || finished_ || !engine_) return;
    hidden_ = hidden;
    log_.write("HOST", hidden ? "page hidden; game paused" : "page shown; game goes on");
    updatePaused();
}

void WebHost::setContextLost(bool lost) {
    if (lost == contextLost_ || finished_) return;
    contextLost_ = lost;
    if (lost) {
        log_.write("HOST", "WebGL context lost; game paused");
        framebuffer_.forget();
        if (callbacks_.contextLost) callbacks_.contextLost();
    } else {
        std::string error;
        framebuffer_.forget();
        if (!framebuffer_.load(error) || !framebuffer_.resize(translator_.gameArea().rect.w, translator_.gameArea().rect.h, error) ||
            (callbacks_.initGraphics && !callbacks_.initGraphics(error))) {
            log_.write("HOST", "WebGL context back but the game cannot draw on it: " + error);
            // Cleared above, so it has to be set again: otherwise the next restore would equal the
            // current state and return at the top.
            contextLost_ = true;  // stays paused: the next restore tries again
            return;
        }
        log_.write("HOST", "WebGL context back; game goes on");
    }
    updatePaused();
}

void WebHost::updatePaused() {
    // Either reason pauses, and both must clear before the game goes on. If the context is lost
    // while the page is hidden, showing the page leaves the game paused until the context is back,
    // and the app hears suspended(true) just once.
    const bool paused = hidden_ || contextLost_;
    if (paused == paused_ || !engine_) return;
    paused_ = paused;
    if (paused) translator_.cancelTouches(engine_->input());
    if (AudioDevice* audio = engine_->service<AudioDevice>()) {
        if (paused)
            audio->pauseAll();
        else
            audio->resumeAll();
    }
    // Forgets the last start time so the pause is not measured as a frame; the next one gets 1/60
    // s.
    lastFrameStart_ = -1.0;
    if (callbacks_.suspended) callbacks_.suspended(paused);
}

// Only notes the press for the next running step(): several before it count as one, and one made
// while paused waits.
void WebHost::back() { backPending_ = true; }

void WebHost::finish() {
    // Set first, so the loop in animationFrame() stops and later hidden or context events are
    // ignored.
    finished_ = true;
    emscripten_cancel_main_loop();
    end(*engine_);
    if (callbacks_.finished) callbacks_.finished(frames_);
}

void WebHost::animationFrame() {
    if (finished_) return;
    // Fixed steps: each one 1/60 s of game time, only the last of them drawn.
    const int steps = options_.fixedStep ? std::max(1, options_.stepsPerFrame) : 1;
    for (int i = 0; i < steps && !finished_; ++i) {
        draw_ = i == steps - 1;
        const HostStep done = step(*engine_);
        draw_ = true;
        if (done == HostStep::Idle) break;
        ++frames_;
        // Checked after the frame, which Idle steps never reach: a limit of 100 ends the run once
        // frame 100 has run.
        if (engine_->quitRequested() || (options_.maxFrames >= 0 && frames_ >= options_.maxFrames)) finish();
    }
}

HostStep WebHost::step(Engine& engine) {
    SDL_Event event;
    // Events are drained even while paused, so they do not pile up until the game goes on.
    while (SDL_PollEvent(&event)) {
        HostSignal signal = translator_.handle(event, engine.input());
        if (signal == HostSignal::Resized) updateGameArea();
    }
    if (paused_) return HostStep::Idle;
    if (backPending_) {
        engine.input().queueBackDown();
        engine.input().queueBackUp();
        backPending_ = false;
    }
    // Measured on every running frame, not only after a resize event, so the screen size given to
    // the engine matches the framebuffer drawFrame() uses.
    updateGameArea();
    translator_.flush(engine.input());
    const GameArea& area = translator_.gameArea();
    engine.input().setScreenSize(area.rect.w, area.rect.h);
    engine.input().setPixelsPerPoint(pixelsPerPoint(area));

    double dt = kFixedStep;
    if (!options_.fixedStep) {
        const double start = emscripten_get_now() / 1000.0;
        // Starts at 10.00 and 10.02 s give 0.02; a gap of 3 s reaches the engine as 0.1 with the
        // default maxFrameTime.
        if (lastFrameStart_ >= 0) dt = clampFrameTime(start - lastFrameStart_, options_.maxFrameTime);
        lastFrameStart_ = start;
    }
    engine.frame(dt);
    return HostStep::Ran;
}

} // namespace rr
