#pragma once
// Whole days since the first game-scene start, and the once-per-day analytics events of the
// first two days ("D0", "D1").

#include "engine/base/DateTime.h"

namespace rr {

class Analytics;
class KeyValueStore;
class Log;

/// Stores "FirstLoadDateTime" ("yyyy-MM-dd HH:mm:ss") when it is empty or unreadable (an unreadable
/// one is logged and replaced by now), stores the whole days since then under "Day" (cut toward
/// zero), and while the day is at most 1 logs the event "D" + day once (marked by the key of the
/// same name). Day events are logged with or without network. Returns the day.
int countDays(KeyValueStore& store, DateTime now, Analytics* analytics, Log& log);

} // namespace rr
