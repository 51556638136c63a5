#pragma once
#include <csignal>

namespace rr {

class Engine;

/// Runs frames at the fixed headless frame time of 1/60 s until the frame limit, a quit request
/// or an interrupt signal. Returns the number of frames run.
long long runHeadless(Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted);

} // namespace rr
