#pragma once
// The ways a run is shown, each on a host of engine/host/Host.h: a window, headless without GL,
// or headless into an offscreen picture.

#include <csignal>
#include <string>

namespace rr {

class BackgroundContext;
class Engine;
class GameRuntime;
struct Options;

/// Runs in an SDL window until closed or the frame limit. False (with the reason) when no window
/// opens. With --screenshot the window's last frame is written there; screenshotError says why not.
bool runWindowed(GameRuntime& rt, const Options& o, const volatile std::sig_atomic_t& interrupted,
                 long long& frames, std::string& error, std::string& screenshotError);
/// Runs frames headless at 1/60 s (HeadlessHost) until the frame limit, a quit request or an
/// interrupt signal. Returns the number of frames run.
long long runHeadless(Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted);
/// Runs headless for at most frameLimit frames, as a run without a screenshot would, and renders only
/// the last frame offscreen into the screenshot file: into the early context when it was started
/// (of the options' size), else into one made here.
bool runHeadlessWithScreenshot(GameRuntime& rt, const Options& o, long long frameLimit,
                               const volatile std::sig_atomic_t& interrupted, long long& frames, std::string& error,
                               BackgroundContext* early = nullptr);

} // namespace rr
