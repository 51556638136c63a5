#pragma once
// Reading back what was drawn, for screenshots of a window.

#include "engine/base/Image.h"

namespace rr {

/// The bound framebuffer's width x height pixels (from its lower left corner) into the image,
/// rows top to bottom; the image keeps its memory when it already has this size.
void readBoundFramebuffer(int width, int height, Image& into);

} // namespace rr
