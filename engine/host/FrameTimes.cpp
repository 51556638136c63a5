/*
 * Keeps the latest frame intervals and work times in two ring buffers that share one write index.
 * Recording writes in place, so it costs the same every frame; the summary copies and sorts, so it
 * is the slow path. The longest work is tracked beside the rings and can outlive the sample it
 * came from.
 */
#include "engine/host/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {

namespace {

// Nearest rank of a sorted list: the smallest value with at least share of the list at or below it.
double rank(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto n = static_cast<double>(sorted.size());
    // Ranks count from 1, hence the minus 1: 10 values at share 0.95 give ceil(9.5) = 10, so index
    // 9. The max keeps a share of 0 from wrapping below index 0.
    const auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

FrameTimes::FrameTimes() : intervals_(kCapacity), work_(kCapacity) {}

void FrameTimes::add(double intervalSeconds, double workSeconds) {
    intervals_[next_] = intervalSeconds;
    work_[next_] = workSeconds;
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
    if (sawFirst_) longestAfterFirst_ = std::max(longestAfterFirst_, workSeconds);
    sawFirst_ = true;
}

void FrameTimes::clear() {
    next_ = count_ = 0;
    sawFirst_ = false;
    longestAfterFirst_ = 0;
}

FramePacing FrameTimes::summary(int targetFps) const {
    FramePacing p;
    p.frames = count_;
    p.targetFps = targetFps;
    // The first count_ entries are the filled ones, before and after the ring wraps. Their age
    // order is lost then, but counting and sorting do not need it.
    std::vector<double> intervals(intervals_.begin(), intervals_.begin() + static_cast<std::ptrdiff_t>(count_));
    std::vector<double> work(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(count_));
    if (targetFps > 0) {
        // At 60 Hz this is 25 ms: an interval of 16.7 ms passes, one of 33.3 ms counts.
        const double slot = 1.5 / targetFps;
        p.missed = static_cast<std::size_t>(std::count_if(intervals.begin(), intervals.end(), [&](double s) { return s > slot; }));
    }
    std::sort(intervals.begin(), intervals.end());
    std::sort(work.begin(), work.end());
    p.intervalMedianMs = rank(intervals, 0.5) * 1e3;
    p.intervalP95Ms = rank(intervals, 0.95) * 1e3;
    p.intervalP99Ms = rank(intervals, 0.99) * 1e3;
    p.workMedianMs = rank(work, 0.5) * 1e3;
    p.workP95Ms = rank(work, 0.95) * 1e3;
    p.workP99Ms = rank(work, 0.99) * 1e3;
    p.workLongestMs = longestAfterFirst_ * 1e3;
    return p;
}

std::string describePacing(const FramePacing& p) {
    char text[384];
    std::snprintf(text, sizeof text,
                  "pacing: %zu frames, target %d Hz; frame interval median %.2f ms, p95 %.2f ms, p99 %.2f ms; "
                  "frame work median %.2f ms, p95 %.2f ms, p99 %.2f ms, longest after the first %.2f ms; "
                  "%zu frames missed their slot",
                  p.frames, p.targetFps, p.intervalMedianMs, p.intervalP95Ms, p.intervalP99Ms, p.workMedianMs,
                  p.workP95Ms, p.workP99Ms, p.workLongestMs, p.missed);
    return text;
}

} // namespace rr
