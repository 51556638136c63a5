/*
 * Advances the engine by one fixed time step per call, whatever the real time.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/core/Engine.h"

namespace rr {

HostStep HeadlessHost::step(Engine& engine) {
    engine.frame(kFrameTime);
    return HostStep::Ran;
}

} // namespace rr
