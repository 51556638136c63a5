// The machine's own answer, from its network interfaces; the browser build has its own
// (engine/host/web/WebNetwork.cpp).
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/services/Network.h"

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

} // namespace rr
