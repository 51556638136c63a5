#pragma once
// The values each saved integer may hold for the game to play with it.

namespace rr {

class KeyValueStore;

/// Tells the store how to read saved integers outside the range their readers can play with:
/// a "Stage" below 0 reads as absent (row 0), a car number that names no car as car 0, a
/// negative balance or count as 0, video counters within their steps.
void setSavedValueRanges(KeyValueStore& store);

} // namespace rr
