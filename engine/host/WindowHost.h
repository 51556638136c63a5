#pragma once
// The desktop (and phone) host: an SDL2 window with an OpenGL ES 3.0 context that runs the
// engine's frames at the target frame rate, the game letterboxed to portrait 9:16. Drawing is the
// app's business: it hands in callbacks, so the host knows no renderer. The game draws straight
// into the window with the viewport on its area (GameFramebuffer.h).
// SDL stays inside WindowHost.cpp.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/host/FrameTimes.h"
#include "engine/host/GameArea.h"
#include "engine/host/Host.h"

namespace rr {

class Engine;

struct WindowHostOptions {
    std::string title = "Rampart Run";
    int width = 540;            ///< window width in screen units
    int height = 960;           ///< window height in screen units
    bool resizable = true;
    bool vsync = true;          ///< where the driver offers it
    double maxFrameTime = 0.1;  ///< seconds; longer frames reach the engine as this
    /// Draw straight into the window where it has a depth buffer; false: into a framebuffer of
    /// the game area's size, copied into the window every frame (the same picture).
    bool drawDirect = true;
    /// Wait for the driver to finish each frame before the swap, so a frame's work includes the
    /// drawing where the swap does not wait for it (SDL's offscreen video); for timing. Also on
    /// with RAMPART_FINISH_FRAMES=1 in the environment.
    bool finishFrames = false;
};

struct WindowHostCallbacks {
    /// Once the GL context is current, from open(); false with a reason makes open() fail.
    std::function<bool(std::string& error)> initGraphics;
    /// Every frame, in the engine's render step: draws the game, width x height pixels, into the
    /// bound framebuffer within the viewport, which is already set to the game area (clears
    /// scissored to it: the bars beside it are the host's).
    std::function<void(int width, int height)> render;
    /// Instead of render in the first frame of a scene loaded while the window shows a picture:
    /// readies what the scene draws (its meshes and pictures on the GPU) without drawing; the
    /// window keeps the picture before for that frame, so the new scene's first picture is not
    /// also the frame that uploads it. Without it, that frame draws as any other.
    std::function<void(int width, int height)> prepare;
    /// Every frame once the game sits in the window between its black bars, before it is shown:
    /// the window's own framebuffer is bound and holds the final picture (screenshots).
    std::function<void(int windowPixelsW, int windowPixelsH)> beforePresent;
    /// From close(), while the GL context is still current; only after initGraphics succeeded.
    std::function<void()> shutdownGraphics;
    /// When the game stops (true: the window lost focus or was minimized; game time stands still
    /// until false), so the app can save what the player has: a phone may end a paused app unasked.
    std::function<void(bool suspended)> suspended;
};

/// True when a display server is named (DISPLAY or WAYLAND_DISPLAY) or SDL's video driver is
/// chosen (SDL_VIDEODRIVER, e.g. "offscreen" for a window nobody sees), and SDL video starts on it.
bool displayAvailable();

class WindowHost : public Host {
public:
    explicit WindowHost(Log& log, WindowHostCallbacks callbacks = {});
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Opens the window and its GL context. False, with SDL's reason in error, when there is no
    /// display, no suitable context or the graphics callback fails; nothing is left open then.
    bool open(const WindowHostOptions& options, std::string& error);
    /// Closes the window; safe to call twice.
    void close();

    // The host (Host.h; run it with runHost()): while the window is out of focus or minimized no
    // frames run and sound is held; closing the window finishes the host.
    void begin(Engine& engine) override;
    HostStep step(Engine& engine) override;
    void waitForNextFrame() override;
    void end(Engine& engine) override;

    /// A window is open.
    bool isOpen() const;
    /// The game area and window sizes as of the last event.
    const GameArea& gameArea() const;
    /// Puts the text on the system clipboard; false when it cannot.
    bool setClipboardText(const std::string& text);
    /// The frames run since begin(): their intervals and their work (frame and swap).
    const FrameTimes& frameTimes() const { return frameTimes_; }

private:
    struct Window;  // SDL's window, context and event state
    void updateGameArea();
    void drawFrame(const Engine& engine);
    void setSuspended(Engine& engine, bool suspended);
    /// Shows the frame's picture, unless the frame kept the one before (WindowHostCallbacks::prepare).
    void swapUnlessKept();

    Log& log_;
    WindowHostCallbacks callbacks_;
    WindowHostOptions options_;
    std::unique_ptr<Window> w_;
    FrameTimes frameTimes_;
};

} // namespace rr
