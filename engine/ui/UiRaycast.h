#pragma once
// Which object a touch lands on: the last drawn active graphic that takes touches and contains
// the point.

#include "engine/base/Math.h"

namespace rr {
class SceneObject;
}

namespace rr::ui {

class Canvas;
class Selectable;

/// The topmost touch-taking graphic's object of this canvas at a canvas point, or null.
SceneObject* raycast(Canvas& canvas, Vec2 canvasPoint);

/// The widget that handles a touch on this object: the nearest active, enabled selectable on the
/// object or above it, or null.
Selectable* handlerFor(SceneObject* hit);

} // namespace rr::ui
