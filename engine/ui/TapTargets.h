#pragma once
// Which widget a finger presses. Every drawing of a widget that can be pressed has a tap area at
// least a thumb wide (kMinimumTapPoints points square, e.g. 48 CSS px in a browser), grown evenly
// about the drawing where the drawing is smaller. A touch goes to:
//   1. the widget of the topmost touch-taking graphic whose drawing holds the point, unless that
//      widget is a backdrop: no widget takes a touch that lands on another's drawing;
//   2. else, among the widgets drawn above that graphic (anywhere, when none holds the point)
//      whose tap area holds the point, the one whose drawing is nearest (the topmost on a tie);
//   3. else the graphic of step 1, if any: a backdrop widget, or a panel that blocks touches.
// A drawing with no area (a folded menu) is not grown.

#include <span>

#include "engine/base/Math.h"
#include "engine/core/Input.h"

namespace rr::ui {

class Canvas;
class Selectable;

/// The smallest tap area of a widget, in points.
inline constexpr float kMinimumTapPoints = 48;

/// What a touch lands on: the canvas, the widget (null on a blocking panel) and the point in that
/// canvas's units. No canvas when the point is on nothing that takes touches.
struct TouchTarget {
    Canvas* canvas = nullptr;
    Selectable* widget = nullptr;
    Vec2 point{};
};

/// The target of a touch at a screen pixel, for these canvases in drawing order (topmost last) on
/// the screen that input describes (its size and pixels per point).
TouchTarget touchTargetAt(std::span<Canvas* const> canvases, Vec2 screen, const Input& input);

} // namespace rr::ui
