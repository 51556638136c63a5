#pragma once
// Button events of the game screen go to analytics only while the network is reachable.

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"

namespace rr {

/// Logs `event` when the network is reachable; nothing otherwise.
inline void logOnline(const Engine& engine, std::string_view event) {
    if (!networkReachable(engine)) return;
    if (Analytics* a = engine.service<Analytics>()) a->logEvent(event);
}

} // namespace rr
