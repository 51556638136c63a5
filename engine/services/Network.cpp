/*
 * Asks the engine's network service, counting a missing one as unreachable.
 */
#include "engine/services/Network.h"

#include "engine/core/Engine.h"

namespace rr {

bool networkReachable(const Engine& engine) {
    const Network* network = engine.service<Network>();
    return network && network->reachable();
}

} // namespace rr
