#pragma once
// Whether the game runs with --debug: the game scene's debug panel is shown from its start, the
// shop shows its debug buttons and the ad placements use the ad service's test identifiers.

namespace rr {

struct DebugMode {
    bool on = false;
};

} // namespace rr
