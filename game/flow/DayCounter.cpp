/*
 * Measures the whole days between a stored first start and now, and uses the event's own name as a
 * store key to log it once.
 */
#include "game/flow/DayCounter.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"

namespace rr {

int countDays(KeyValueStore& store, DateTime now, Analytics* analytics, Log& log) {
    std::string first = store.getString(Values::firstLoadDateTime);
    if (first.empty()) {
        first = now.format();
        store.setString(Values::firstLoadDateTime, first);
    }
    std::string error;
    std::optional<DateTime> since = parseDateTime(first, &error);
    if (!since) {
        // An edited or damaged save: count from this start, as on a first start.
        log.write("GAME", "\"FirstLoadDateTime\" holds \"" + first + "\", which is no date (" + error +
                              "); counting days from now");
        since = now;
        store.setString(Values::firstLoadDateTime, now.format());
    }
    // Days run from the stored moment, not from midnight: after a first start at 23:00, 22:00 the
    // next evening is still day 0.
    store.setInt(Values::day, (now - *since).days());
    int day = store.getInt(Values::day);
    std::string key = numberedKey("D", day);
    // A clock set back by days gives a negative day, which passes this test too.
    if (day <= 1 && store.getInt(key) == 0) {
        store.setInt(key, 1);
        if (analytics) analytics->logEvent(key);
    }
    return day;
}

} // namespace rr
