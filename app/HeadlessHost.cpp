/*
 * Steps the engine by a fixed 1/60 s; the stop conditions are tested before each frame, so a limit
 * of 0 runs none.
 */
#include "app/HeadlessHost.h"

#include "engine/core/Engine.h"

namespace rr {

long long runHeadless(Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted) {
    constexpr double kFrameTime = 1.0 / 60.0;
    long long frames = 0;
    while (frames < maxFrames && !engine.quitRequested() && !interrupted) {
        engine.frame(kFrameTime);
        ++frames;
    }
    return frames;
}

} // namespace rr
