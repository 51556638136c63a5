#pragma once
// The level as built, for level designers and tests (the app's --dump-level):
//   {"stage":7,"bonus":false,"floors":[{"number":1,"patternDifficulty":1,"patternIndex":0,
//     "obstacles":[{"posX":3.0,"position":[3.0,1.15,-19.7]}]}, ...]}
// On a bonus stage "bonus" is true and each floor lists "gems" in the same form.

#include <string>

namespace rr {

class GameController;

/// One JSON line (without a newline) of the stage's floors; numbers always carry a decimal point.
std::string dumpLevelJson(const GameController& game);

/// A float as the dump writes it: the shortest text that reads back the same, with at least one
/// decimal ("3.0", "1.15", "-19.7").
std::string dumpNumber(float v);

} // namespace rr
