#pragma once
// What shows the game: a host takes the player's input, runs the engine's frame() once per display
// frame and shows the picture. step() does one display frame and returns without waiting; whoever
// owns the loop calls it once per display frame: runHost() below on the desktop and headless, a
// browser's animation-frame callback on the web (which never calls waitForNextFrame()).
//
//     WindowHost host(log, callbacks);           // or HeadlessHost, or a browser's host
//     if (host.open(options, error)) runHost(host, engine, -1, interrupted);

#include <csignal>

namespace rr {

class Engine;

/// What one step of a host did.
enum class HostStep {
    Ran,   ///< the engine ran one frame
    Idle,  ///< no frame ran (the game is paused in the background)
    Done,  ///< the host is finished (its window was closed); no more steps
};

class Host {
public:
    virtual ~Host() = default;
    /// Before the first step: the host attaches to the engine (its render step, say).
    virtual void begin(Engine&) {}
    /// One display frame: the input that arrived, at most one engine.frame(), the picture. Never
    /// blocks.
    virtual HostStep step(Engine& engine) = 0;
    /// Between steps, for a loop owner that may wait: until the next frame is due. Default: at once.
    virtual void waitForNextFrame() {}
    /// After the last step: the host lets go of the engine (a paused game is resumed).
    virtual void end(Engine&) {}
};

/// Steps the host (begin, steps with waits between, end) until it is done, maxFrames engine
/// frames have run (less than 0: no limit), the engine asks to quit or the interrupt flag is set.
/// Returns the number of engine frames run.
long long runHost(Host& host, Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted);

} // namespace rr
