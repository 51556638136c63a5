/*
 * Builds each event as a line of JSON in one reused buffer, then hands it to the rotating file or,
 * when that is not open, to the log. Each logging method calls begin, appends its own params
 * object and calls end, which closes the outer object and writes the line. Because they share the
 * buffer, one event must be finished before the next begins.
 */
#include "engine/services/LocalAnalytics.h"

#include "engine/base/RegularFile.h"
#include "engine/store/JsonText.h"

namespace rr {

LocalAnalytics::LocalAnalytics(const std::filesystem::path& file, const LocalClock& clock, Log& log,
                               std::uintmax_t maxBytes)
    : clock_(clock), log_(log) {
    if (!file_.open(file, maxBytes)) log_.write("ANALYTICS", file_.error() + "; events go to the log only");
    line_.reserve(256);
}

LocalAnalytics::~LocalAnalytics() = default;

// Leaves the outer object open after the event name, so the caller must add its params with a
// leading comma.
void LocalAnalytics::begin(std::string_view name) {
    line_.clear();
    line_ += "{\"time\":\"";
    line_ += clock_.now().format();
    line_ += "\",\"event\":";
    appendJsonString(line_, name);
}

void LocalAnalytics::end() {
    line_ += '}';
    // Counts events sent to the log as well.
    ++count_;
    if (file_.isOpen()) {
        file_.writeLine(line_);
    } else {
        log_.write("ANALYTICS", line_);
    }
}

void LocalAnalytics::logEvent(std::string_view name) {
    begin(name);
    line_ += ",\"params\":{}";
    end();
}

void LocalAnalytics::logEvent(std::string_view name, std::string_view parameter, long long value) {
    begin(name);
    line_ += ",\"params\":{";
    appendJsonString(line_, parameter);
    line_ += ':';
    line_ += std::to_string(value);
    line_ += '}';
    end();
}

void LocalAnalytics::logEarnVirtualCurrency(std::string_view currency, long long value) {
    begin("earn_virtual_currency");
    line_ += ",\"params\":{\"virtual_currency_name\":";
    appendJsonString(line_, currency);
    line_ += ",\"value\":" + std::to_string(value) + "}";
    end();
}

void LocalAnalytics::logSpendVirtualCurrency(std::string_view item, std::string_view currency, long long value) {
    begin("spend_virtual_currency");
    line_ += ",\"params\":{\"item_name\":";
    appendJsonString(line_, item);
    line_ += ",\"virtual_currency_name\":";
    appendJsonString(line_, currency);
    line_ += ",\"value\":" + std::to_string(value) + "}";
    end();
}

} // namespace rr
