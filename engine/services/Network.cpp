#include "engine/services/Network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/Engine.h"

namespace rr {

bool SystemNetwork::reachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        unsigned flags = i->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool networkReachable(const Engine& engine) {
    const Network* network = engine.service<Network>();
    return network && network->reachable();
}

} // namespace rr
