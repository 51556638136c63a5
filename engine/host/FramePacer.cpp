/*
 * Turns a target rate into sleeps against a running deadline, and bounds both sleep and frame
 * time.
 */
#include "engine/host/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace rr {

double FramePacer::sleepBeforeNextFrame(int targetFps, double now) {
    if (targetFps <= 0) {
        deadline_ = now;
        return 0.0;
    }
    double period = 1.0 / targetFps;
    double next = deadline_ + period;
    // At 50 fps with the deadline at 1.00, now 1.03 sleeps 0 and moves the deadline to 1.02; now
    // 1.05 restarts it at 1.05.
    if (now >= next + period) {
        deadline_ = now;
        return 0.0;
    }
    deadline_ = next;
    return std::max(0.0, next - now);
}

std::uint32_t sleepMilliseconds(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    return static_cast<std::uint32_t>(std::floor(std::min(seconds, 1.0) * 1000.0));
}

double clampFrameTime(double measured, double maxSeconds) {
    if (!(measured > 0)) return 0.0;
    return std::min(measured, std::max(0.0, maxSeconds));
}

} // namespace rr
