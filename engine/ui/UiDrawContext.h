#pragma once
// What a graphic needs to turn itself into screen quads: its frame, the canvas fit on the screen
// and the font.

#include <algorithm>

#include "engine/base/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace rr {
class Font;
}

namespace rr::ui {

struct UiDrawContext {
    UiFrame frame;
    CanvasScaling screen;
    const Font* font = nullptr;  ///< the engine's font service; may be null

    /// Local layout point to screen pixels.
    Vec2 toScreen(Vec2 local) const { return screen.offset + frame.toCanvas(local) * screen.scale; }

    /// Appends a quad for a local rectangle with texture coordinates; skips invisible ones.
    void quad(UiDrawList& out, const UiRect& r, float u0, float v0, float u1, float v1, Color c,
              const rr::Image* texture) const {
        if (c.a <= 0 || r.x1 <= r.x0 || r.y1 <= r.y0) return;
        Vec2 a = toScreen({r.x0, r.y0}), b = toScreen({r.x1, r.y1});
        // A negative scale mirrors the picture: keep corners ordered, swap the texture with them.
        if (a.x > b.x) std::swap(a.x, b.x), std::swap(u0, u1);
        if (a.y > b.y) std::swap(a.y, b.y), std::swap(v0, v1);
        UiQuad q;
        q.x0 = a.x, q.y0 = a.y, q.x1 = b.x, q.y1 = b.y;
        q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v1;
        q.color = c;
        q.texture = texture;
        out.quads.push_back(q);
    }
};

} // namespace rr::ui
