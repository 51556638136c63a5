#pragma once
// The values each saved integer may hold for the game to play with it.

#include <string_view>

namespace rr {

class KeyValueStore;

/// Tells the store how to read saved integers outside the range their readers can play with:
/// a "Stage" below 0 reads as absent (row 0), a car number that names no car as car 0, a
/// negative balance or count as 0, video counters within their steps.
void setSavedValueRanges(KeyValueStore& store);

/// Whether the game reads this saved key as a whole number (Stage, Gem, car ownership, the day
/// events "D0", "D1" and the like); a text stored there would be read as 0.
bool isSavedNumberKey(std::string_view key);

} // namespace rr
