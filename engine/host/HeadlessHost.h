#pragma once
// The host without a screen: every step runs one frame at the fixed headless frame time, as fast
// as the machine goes. Nothing is drawn unless the app hooks the engine's render step.

#include "engine/host/Host.h"

namespace rr {

class HeadlessHost : public Host {
public:
    /// The frame time of every headless frame: 1/60 s.
    static constexpr double kFrameTime = 1.0 / 60.0;

    HostStep step(Engine& engine) override;
};

} // namespace rr
