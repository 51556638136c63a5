#pragma once
// The icons beside the tower's name labels: the pictures "dead0" to "dead9" of the scene's sprite
// library, as parts of one sheet that holds all ten.

#include <memory>

#include "engine/base/Image.h"

namespace rr {

class Engine;

/// An icon as a part of one sheet holding all ten, so icons next to each other on the tower draw
/// in one call.
struct TowerTextIconPart {
    std::shared_ptr<const Image> sheet;  ///< null without a SpriteLibrary
    float region[4] = {0, 0, 1, 1};      ///< left, top, right, bottom as fractions of the sheet
};
/// The sheet (made on first use from the engine's SpriteLibrary service and kept there) and the
/// part showing "dead" + digit (0 to 9); no sheet without a library or for another digit.
TowerTextIconPart towerTextIconPart(const Engine& engine, int digit);

} // namespace rr
