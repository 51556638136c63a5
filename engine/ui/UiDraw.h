#pragma once
// Turns every active canvas into quads for the renderer.

#include "engine/ui/UiDrawList.h"

namespace rr {
class Engine;
}

namespace rr::ui {

/// Appends the quads of every active canvas (sortingOrder ascending; within a canvas parents
/// before children) for a screen of screenW x screenH pixels. Texts use engine.service<Font>();
/// without one they draw nothing. Does not clear out; allocates nothing once out and the
/// labels' buffers have grown to the frame's needs.
void buildDrawList(Engine& engine, int screenW, int screenH, UiDrawList& out);

} // namespace rr::ui

namespace rr {
using ui::buildDrawList;
}
