/*
 * Drives a host in a loop and returns how many of its steps ran an engine frame.
 */
#include "engine/host/Host.h"

#include "engine/core/Engine.h"

namespace rr {

long long runHost(Host& host, Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted) {
    long long frames = 0;
    host.begin(engine);
    // maxFrames 0 takes no step, yet begin and end are still called.
    while (!interrupted && !engine.quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        const HostStep step = host.step(engine);
        if (step == HostStep::Done) break;
        // Idle steps do not count, so a paused game uses up none of maxFrames.
        if (step == HostStep::Ran) ++frames;
        host.waitForNextFrame();
    }
    host.end(engine);
    return frames;
}

} // namespace rr
