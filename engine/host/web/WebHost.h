#pragma once
// The browser host (WebAssembly + WebGL 2): the page's canvas through SDL's emscripten video, one
// engine frame per animation frame, never a blocking call. Like the window host it letterboxes the
// game to 9:16 at the device's pixel ratio and hands drawing to the app's callbacks. The page tells
// it when it is hidden (no animation frames reach a hidden tab, so the game pauses and saves at
// once) and when the back key was pressed. When the browser takes the WebGL context away the game
// pauses and saves as when hidden, and when it gives the context back every GL object is made
// again and the game goes on where it was.

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/host/EventTranslator.h"
#include "engine/host/GameArea.h"
#include "engine/host/GameFramebuffer.h"
#include "engine/host/Host.h"

namespace rr {

class Engine;

struct WebHostOptions {
    /// Every animation frame advances game time by exactly 1/60 s, whatever the browser's frame
    /// rate: the same seed then gives the same run (tests).
    bool fixedStep = false;
    /// With fixedStep: engine frames run per animation frame, only the last of them drawn (tests
    /// that play long runs in a slow browser; the run is the same, as game time is all it sees).
    int stepsPerFrame = 1;
    double maxFrameTime = 0.1;  ///< seconds; longer gaps between frames reach the engine as this
    long long maxFrames = -1;   ///< stop after this many frames (less than 0: no limit)
};

struct WebHostCallbacks {
    /// Once the WebGL 2 context is current; false with a reason makes open() fail.
    std::function<bool(std::string& error)> initGraphics;
    /// Every frame: draws the game, width x height pixels, into the bound framebuffer within the
    /// viewport, which is set to the game area (clears scissored to it).
    std::function<void(int width, int height)> render;
    /// The page was hidden (true) or shown again (false); game time stands still while hidden.
    std::function<void(bool suspended)> suspended;
    /// The WebGL context was lost (a phone reclaimed its memory): every GL object is gone; forget
    /// them without deleting. Once the browser restores it, initGraphics runs again.
    std::function<void()> contextLost;
    /// The run ended (the game quit or the frame limit): no more frames; the canvas keeps the last one.
    std::function<void(long long frames)> finished;
};

class WebHost : public Host {
public:
    WebHost(Log& log, WebHostCallbacks callbacks);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Opens the canvas and its WebGL 2 context. False with the reason when the browser gives none.
    bool open(const WebHostOptions& options, std::string& error);
    /// Owns the loop in a browser: begins, then steps once per animation frame (stepsPerFrame
    /// times with a fixed step) until the game quits or maxFrames, and returns at once; the host
    /// and the engine must live on (on the heap) for as long as the page does.
    void start(Engine& engine);

    // The host (Host.h): a hidden page steps Idle.
    void begin(Engine& engine) override;
    HostStep step(Engine& engine) override;
    void end(Engine& engine) override;

    /// The page became hidden or visible again.
    void setHidden(bool hidden);
    /// The browser's back key (or gesture): reaches the game as the back key.
    void back();
    /// The WebGL context was lost (true) or restored (false).
    void setContextLost(bool lost);

    long long frames() const { return frames_; }
    /// Where the game sits on the page's canvas (its size in CSS px and in pixels).
    const GameArea& gameArea() const { return translator_.gameArea(); }

private:
    static void frameCallback(void* self);
    void animationFrame();
    void updateGameArea();
    void drawFrame();
    void finish();
    /// Pauses (hidden or no context) or goes on, telling the app when that changes.
    void updatePaused();

    Log& log_;
    WebHostCallbacks callbacks_;
    WebHostOptions options_;
    Engine* engine_ = nullptr;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool hidden_ = false;
    bool contextLost_ = false;
    bool paused_ = false;
    bool finished_ = false;
    bool backPending_ = false;
    bool draw_ = true;
    double lastFrameStart_ = -1.0;
    long long frames_ = 0;
    EventTranslator translator_;
    GameFramebuffer framebuffer_;
};

} // namespace rr
