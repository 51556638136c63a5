#pragma once
// The ways a run is shown: a window, headless without GL, or headless into an offscreen picture.

#include <csignal>
#include <string>

namespace rr {

class GameRuntime;
struct Options;

/// Runs in an SDL window until closed or the frame limit. False (with the reason) when no window opens.
bool runWindowed(GameRuntime& rt, const Options& o, const volatile std::sig_atomic_t& interrupted,
                 long long& frames, std::string& error);
/// Runs headless and renders only the last frame offscreen into the screenshot file.
bool runHeadlessWithScreenshot(GameRuntime& rt, const Options& o, const volatile std::sig_atomic_t& interrupted,
                               long long& frames, std::string& error);

} // namespace rr
