// In a browser the system's network is what the page reports (navigator.onLine); there are no
// network interfaces to look at.
#include "engine/host/web/WebPage.h"
#include "engine/services/Network.h"

namespace rr {

bool SystemNetwork::reachable() const { return pageOnline(); }

} // namespace rr
