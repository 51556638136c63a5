#pragma once
// The display names written on the tower's name labels: players who crashed here before you.

#include <span>
#include <string_view>

namespace rr {

class Random;

struct RandomName {
    static constexpr int kNameCount = 100;

    /// One of the 100 names, chosen uniformly by one integer draw from 0 (inclusive) to 100 (exclusive).
    static std::string_view GetRandomName(Random& random);
    /// The whole table, in draw order.
    static std::span<const std::string_view> names();
};

} // namespace rr
