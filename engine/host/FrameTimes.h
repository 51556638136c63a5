#pragma once
// The window's own pacing: the time from one frame's start to the next and the time each frame's
// work took (the engine's frame and the buffer swap), kept for the last kCapacity frames without
// allocating once made, and summed up as median, 95th and 99th percentiles and the frames that
// missed their slot.

#include <cstddef>
#include <string>
#include <vector>

namespace rr {

struct FramePacing {
    std::size_t frames = 0;  ///< frame intervals looked at
    double intervalMedianMs = 0, intervalP95Ms = 0, intervalP99Ms = 0;
    double workMedianMs = 0, workP95Ms = 0, workP99Ms = 0;
    double workLongestMs = 0;  ///< the longest frame's work since clear(), the first frame left out
    std::size_t missed = 0;  ///< intervals longer than one and a half periods of the target rate
    int targetFps = 0;
};

class FrameTimes {
public:
    static constexpr std::size_t kCapacity = 60 * 60 * 10;  ///< ten minutes at 60 Hz

    FrameTimes();
    /// A frame started interval seconds after the one before it and its work took work seconds.
    /// Past kCapacity frames the oldest are overwritten.
    void add(double intervalSeconds, double workSeconds);
    void clear();
    std::size_t size() const { return count_; }
    /// Percentiles by nearest rank; a frame counts as missed when its interval is longer than
    /// 1.5 / targetFps seconds (targetFps 0 or less: none are).
    FramePacing summary(int targetFps) const;

private:
    std::vector<double> intervals_, work_;
    std::size_t next_ = 0, count_ = 0;
    bool sawFirst_ = false;
    double longestAfterFirst_ = 0;
};

/// One line for people: "pacing: 600 frames, target 60 Hz; interval median 16.7 ms, ...".
std::string describePacing(const FramePacing& p);

} // namespace rr
