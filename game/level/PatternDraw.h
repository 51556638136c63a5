#pragma once
// Drawing a floor's pattern so that two floors in a row never repeat the exact same pattern.

namespace rr {

class Random;

/// Draws k from 0 to count - 1 (integer draws from 0 inclusive to count exclusive) until the group
/// differs from the last draw's or k differs from the last index. A group with a single pattern
/// has no other index: its one draw is taken even when it repeats, instead of drawing forever.
int drawPatternIndex(Random& random, int count, int group, int lastGroup, int lastIndex);

} // namespace rr
