#pragma once
// The game's frames drawn offscreen with the interface on top, for the screen writer and the look
// benchmark (the game itself runs on the runtime, app/GameRuntime.h).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"

namespace rr {

/// Draws the game's frames offscreen with the interface on top.
struct OffscreenView {
    int width, height;
    OffscreenContext gl;
    std::unique_ptr<Renderer> renderer;
    UiDrawList ui;
    std::string error;

    OffscreenView(Log& log, int w, int h) : width(w), height(h), renderer(std::make_unique<Renderer>(log)) {
        if (!gl.create(w, h, error) || !renderer->init(error)) renderer.reset();
    }
    ~OffscreenView() {
        if (renderer) renderer->shutdown();
    }
    bool ok() const { return renderer != nullptr; }
    /// Draws the engine's current frame and waits until it is finished.
    void draw(Engine& engine) {
        if (!renderer) return;
        ui.clear();
        ui::buildDrawList(engine, width, height, ui);
        gl.bind();
        renderer->render(engine, width, height, &ui);
        std::uint8_t pixel[4];
        gl.readPixel(width / 2, height / 2, pixel);
    }
    Image picture() { return gl.readPixels(); }
};

} // namespace rr
