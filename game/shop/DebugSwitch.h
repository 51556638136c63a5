#pragma once
// Whether the game runs with --debug: the shop then shows its debug buttons. The host provides it
// as a service; without one the debug buttons stay hidden.

namespace rr {

struct DebugSwitch {
    bool on = false;
};

} // namespace rr
