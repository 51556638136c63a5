#pragma once
// The icons beside the tower's name labels: the pictures "dead0" to "dead9" of the scene's sprite library.

#include <memory>

#include "engine/base/Image.h"

namespace rr {

class Engine;

/// The picture "dead" + digit (0 to 9) from the engine's SpriteLibrary service; null without one.
std::shared_ptr<const Image> towerTextIcon(const Engine& engine, int digit);

} // namespace rr
