#pragma once
// Rectangles and the mapping from a widget's own layout space to canvas units.
// Canvas units: origin at the top left of the canvas, x right, y down.

#include <algorithm>

#include "engine/base/Math.h"

namespace rr::ui {

struct UiRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< top left to bottom right

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    Vec2 size() const { return {x1 - x0, y1 - y0}; }
    Vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    /// Edges count as inside.
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

/// Where a widget sits: its rectangle in its own (unscaled) layout space, and the mapping
/// canvas = origin + scale * local that scaled parents and animations build up.
struct UiFrame {
    UiRect local;
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    float alpha = 1;  ///< product of the group alphas down to this widget

    Vec2 toCanvas(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    Vec2 toLocal(Vec2 canvas) const {
        return {scale.x != 0 ? (canvas.x - origin.x) / scale.x : 0, scale.y != 0 ? (canvas.y - origin.y) / scale.y : 0};
    }
    /// The rectangle in canvas units (ordered even under a negative scale).
    UiRect canvasRect() const {
        const Vec2 a = toCanvas({local.x0, local.y0}), b = toCanvas({local.x1, local.y1});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};

} // namespace rr::ui
