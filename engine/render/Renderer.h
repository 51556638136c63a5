#pragma once
// Draws the scene on OpenGL ES 3.0: the only part of the game that talks to GL. Flat-shaded,
// lit, fogged meshes from the main camera over a sky gradient, then particles, trails, text and
// sprites back to front, then the user interface on top.

#include <memory>
#include <string>

#include "engine/base/Log.h"

namespace rr {

class Engine;
struct UiDrawList;

class Renderer {
public:
    explicit Renderer(Log& log);
    /// Does not touch GL: call shutdown() first while the context is current.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the sky's and the interface's shaders and makes the GL objects; needs a current
    /// GLES 3 context. False with the reason when the context is missing, too old or one of these
    /// shaders fails. The mesh and overlay cases compile on first use; the usual lit, fogged mesh
    /// case at the second frame at the latest, so a context that cannot draw meshes says so
    /// while the first frame is shown. Calling it again rebuilds everything (after contextLost()).
    bool init(std::string& error);
    /// Draws the scene from the main camera into the bound framebuffer (width x height pixels
    /// from the corner of the current viewport, nothing outside them), then the ui quads in order
    /// on top (ui may be null). Without a camera only the ui is drawn
    /// over black; before a successful init() nothing happens.
    void render(Engine& engine, int width, int height, const UiDrawList* ui);
    /// Readies on the GPU what render() with the same arguments would draw (meshes in view,
    /// their textures, the overlays' and the ui's pictures) without drawing anything, so the
    /// picture after it costs no uploads; the bound framebuffer is left untouched.
    void prepare(Engine& engine, int width, int height, const UiDrawList* ui);
    /// Forgets every GL object without deleting it (the context went away); init() rebuilds.
    void contextLost();
    /// Deletes every GL object (context still current).
    void shutdown();
    /// True between a successful init() and contextLost() / shutdown().
    bool ready() const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int warmingDraws = 0;  ///< hidden draws that readied a program the world draws with (not in drawCalls)
        int uploads = 0;       ///< meshes and pictures copied to the GPU (new or changed)
    };
    /// Counts of the last render() or prepare() call.
    Stats lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rr
