#pragma once
// Where the portrait game area sits in the window: letterboxed to 9:16 with black bars, and how
// window points map to game-area pixels.

#include <optional>

#include "engine/base/Math.h"

namespace rr {

/// A rectangle in pixels, origin at the top left unless said otherwise.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The largest rectangle of aspect aspectW:aspectH (default 9:16) centred in a window of
/// windowW x windowH pixels. Empty for an empty window; a bad aspect counts as 9:16.
PixelRect letterbox(int windowW, int windowH, int aspectW = 9, int aspectH = 16);

struct GameArea {
    int windowW = 0, windowH = 0;      ///< window size in the units of mouse events
    int drawableW = 0, drawableH = 0;  ///< window size in pixels (larger on high-density screens)
    PixelRect rect;                    ///< game area in drawable pixels, top left origin
};

/// The game area of a window; the drawable size defaults to the window size when 0 or less.
GameArea makeGameArea(int windowW, int windowH, int drawableW = 0, int drawableH = 0);

/// Game-area pixel (origin top left) of a point in window units; none when it falls in a bar or
/// outside the window.
std::optional<Vec2> toGameArea(const GameArea& area, float windowX, float windowY);
/// Same, pulled onto the area's edge when outside (for a touch that began inside).
Vec2 toGameAreaClamped(const GameArea& area, float windowX, float windowY);

/// Drawable pixels per window unit (2 on a double-density screen); 1 for an empty window.
float pixelsPerPoint(const GameArea& area);

/// The game area as a GL viewport: origin at the bottom left of the drawable.
PixelRect glViewportOf(const GameArea& area);

} // namespace rr
