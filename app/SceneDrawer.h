#pragma once
// The game's picture, as every host draws it: the scene, then its interface on top, into the
// bound framebuffer.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace rr {

class Engine;
class Log;

class SceneDrawer {
public:
    explicit SceneDrawer(Log& log);

    /// Makes the GL objects; needs a current GLES 3 context. False with the reason.
    bool init(std::string& error) { return renderer_.init(error); }
    /// Draws the engine's scene and interface at width x height pixels.
    void draw(Engine& engine, int width, int height);
    /// Readies on the GPU what draw() would draw now, drawing nothing (Renderer::prepare).
    void prepare(Engine& engine, int width, int height);
    /// Frees the GL objects while the context is still current.
    void shutdown() { renderer_.shutdown(); }
    Renderer& renderer() { return renderer_; }

private:
    Renderer renderer_;
    UiDrawList ui_;
};

} // namespace rr
