/*
 * Collects the canvases, walks each one and lets its enabled graphics append quads to a shared
 * list. The order of appending is the drawing order, so neither loop can be reordered freely.
 */
#include "engine/ui/UiDraw.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalk.h"

namespace rr::ui {

void buildDrawList(Engine& engine, int screenW, int screenH, UiDrawList& out) {
    std::array<Canvas*, Canvas::kMaxCanvases> canvases{};
    const int n = collectCanvases(engine, canvases);
    const Font* font = engine.service<Font>();
    for (int i = 0; i < n; ++i) {
        Canvas& canvas = *canvases[static_cast<std::size_t>(i)];
        UiDrawContext ctx;
        ctx.screen = canvas.scaling(screenW, screenH);
        ctx.font = font;
        if (ctx.screen.scale <= 0) continue;
        walkCanvas(canvas, [&](SceneObject& o, const UiFrame& frame) {
            // One context serves the whole canvas; its frame must be replaced before each object's
            // graphics convert local points to pixels.
            ctx.frame = frame;
            for (const auto& c : o.components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->appendQuads(ctx, out);
        });
    }
}

} // namespace rr::ui
