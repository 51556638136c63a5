#pragma once
// The game's authored content read and checked once before the first frame, so a bad file stops
// the program at start instead of leaving a game without a tower.

#include <string>

namespace rr {

/// The first problem of the obstacle patterns, the bonus gem patterns and the colour themes
/// (naming the file and the place), or an empty string when every file passes its checks.
std::string checkGameContent();

} // namespace rr
