#pragma once
// Rendering without a window or display: an OpenGL ES 3 context on EGL's surfaceless platform
// (Mesa) drawing into a framebuffer object, for headless screenshots, tests and benchmarks.

#include <cstdint>
#include <string>

#include "engine/base/Image.h"
#include "engine/render/PngFile.h"

namespace rr {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes the context current and a width x height framebuffer (RGBA8, 24-bit depth) bound.
    /// False with the reason (no EGL, no surfaceless platform, no ES 3 context, bad size);
    /// never crashes. Calling it again replaces the previous context.
    bool create(int width, int height, std::string& error);
    /// Releases the framebuffer and the context; nothing when none was created.
    void destroy();
    /// Makes the context current and binds the framebuffer with a full viewport.
    void bind();
    /// Makes the context current on no thread (it stays), so another thread can bind() it.
    void release();
    /// The framebuffer's pixels, rows top to bottom (an empty image when there is no context).
    Image readPixels();
    /// One pixel (x from the left, y from the top) into rgba; waits for the frame to finish.
    /// False outside the framebuffer or without a context.
    bool readPixel(int x, int y, std::uint8_t rgba[4]);
    /// Waits until every queued GL command has run.
    void finish();

    /// True between a successful create() and destroy().
    bool valid() const { return context_ != nullptr; }
    /// Framebuffer size in pixels (0 without a context).
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace rr
