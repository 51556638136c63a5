#pragma once
// Frame pacing of the window host: sleep until each frame's deadline instead of spinning, and
// hand the engine a measured, bounded frame time.

#include <cstdint>

namespace rr {

class FramePacer {
public:
    /// Starts the deadlines at this time (seconds on any steady clock).
    void reset(double now) { deadline_ = now; }
    /// Seconds to sleep before the next frame so frames start 1/targetFps apart (targetFps 0 or
    /// less: no limit, 0). Deadlines are absolute, so sleeps rounded down to whole milliseconds do
    /// not speed the game up; a frame later than one whole period drops the backlog.
    double sleepBeforeNextFrame(int targetFps, double now);

private:
    double deadline_ = 0.0;  // when the last frame was due to start
};

/// Whole milliseconds to sleep for this many seconds, rounded down so it never oversleeps;
/// at most one second.
std::uint32_t sleepMilliseconds(double seconds);

/// The frame time the engine gets: the measured seconds within [0, maxSeconds] (default 0.1), so a
/// stall (a dragged window, a debugger) does not throw the game far ahead.
double clampFrameTime(double measuredSeconds, double maxSeconds = 0.1);

} // namespace rr
