#pragma once
// Delivers touches to widgets, phone style. A touch goes to the widget that TapTargets.h picks
// across all canvases (the topmost drawing under it, else the nearest thumb-sized tap area):
//   - touch begins on a widget: the widget is held (pressed tint; sliders follow the finger),
//   - touch ends over the same widget it began on: one click,
//   - touch ends elsewhere or is cancelled: no click.
// A touch beginning anywhere but on the focused input field ends its edit. The focused field
// then takes this frame's typed text.

#include <span>

#include "engine/ui/Canvas.h"

namespace rr {
class Engine;
}

namespace rr::ui {

class InputField;

class TouchRouter {
public:
    /// One frame of touches and typing for these canvases (drawing order, topmost last).
    static void route(Engine& engine, std::span<Canvas* const> canvases);
    /// Lets go of every widget held on this canvas (the canvas went away).
    static void releaseAll(Canvas& canvas);

private:
    static InputField* focusedField(const Engine& engine, const Canvas& canvas);
};

} // namespace rr::ui
