#pragma once
// The local date and time the game reads. Normally the system clock; with a fixed start (--now)
// it starts there and advances with game time, so runs are reproducible.

#include <optional>

#include "engine/base/DateTime.h"
#include "engine/core/Clock.h"

namespace rr {

class LocalClock {
public:
    explicit LocalClock(const Clock& clock) : clock_(clock) {}

    void startAt(DateTime start) {
        start_ = start;
        startGameTime_ = clock_.time;
    }
    bool fixed() const { return start_.has_value(); }

    DateTime now() const {
        if (!start_) return localNow();
        return *start_ + TimeSpan::fromSeconds(clock_.time - startGameTime_);
    }

private:
    const Clock& clock_;
    std::optional<DateTime> start_;
    double startGameTime_ = 0.0;
};

} // namespace rr
