#pragma once
// Analytics written as one JSON object per line to analytics.jsonl in the data directory:
//   {"time":"2026-12-23 09:30:00","event":"Success","params":{"Level":7}}

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/RotatingFile.h"
#include "engine/base/Log.h"
#include "engine/core/LocalClock.h"
#include "engine/services/Analytics.h"

namespace rr {

class LocalAnalytics : public Analytics {
public:
    /// Appends to the file; when it cannot be opened the events go to the log only.
    /// Events are appended to the file, kept to about maxBytes (older events move to NAME.1).
    LocalAnalytics(const std::filesystem::path& file, const LocalClock& clock, Log& log,
                   std::uintmax_t maxBytes = kMaxFileBytes);
    static constexpr std::uintmax_t kMaxFileBytes = 4 << 20;
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, std::string_view parameter, long long value) override;
    void logEarnVirtualCurrency(std::string_view currency, long long value) override;
    void logSpendVirtualCurrency(std::string_view item, std::string_view currency, long long value) override;

    /// Events written since start, for the summary and tests.
    int eventCount() const { return count_; }

private:
    void begin(std::string_view name);
    void end();

    const LocalClock& clock_;
    Log& log_;
    RotatingFile file_;
    std::string line_;
    int count_ = 0;
};

} // namespace rr
