#pragma once
// Drawing a floor's pattern so that two floors in a row never repeat the exact same pattern.

#include <vector>

namespace rr {

class Random;

/// How many patterns group `group` of `groups` holds (its list is the member `patterns`); 0 for a
/// group the list does not have.
template <class Group, class Patterns>
int patternCount(const std::vector<Group>& groups, int group, Patterns Group::*patterns) {
    if (group < 0 || group >= static_cast<int>(groups.size())) return 0;
    return static_cast<int>((groups[static_cast<std::size_t>(group)].*patterns).size());
}

/// Draws k from 0 to count - 1 (integer draws from 0 inclusive to count exclusive) until the group
/// differs from the last draw's or k differs from the last index. A group with a single pattern
/// has no other index: its one draw is taken even when it repeats, instead of drawing forever.
int drawPatternIndex(Random& random, int count, int group, int lastGroup, int lastIndex);

/// drawPatternIndex against the remembered draw, which then becomes this one (group and index).
int drawAndRemember(Random& random, int count, int group, int& lastGroup, int& lastIndex);

} // namespace rr
