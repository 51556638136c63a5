#pragma once
// Where the game draws: straight into the window's own framebuffer, in the letterbox rectangle
// (the viewport; the bars painted black), or, where the window's framebuffer has no depth buffer
// or the host asks for it, into a framebuffer of exactly the game area's size that is copied into
// that rectangle each frame. Either way the game's drawing starts with the viewport on its area
// and keeps to it (its clears scissored to the viewport).

#include <memory>
#include <string>

#include "engine/host/GameArea.h"

namespace rr {

class GameFramebuffer {
public:
    GameFramebuffer();
    ~GameFramebuffer();
    GameFramebuffer(const GameFramebuffer&) = delete;
    GameFramebuffer& operator=(const GameFramebuffer&) = delete;

    /// Looks up the GL functions through SDL (needs a current OpenGL ES 3 context); false with a
    /// reason when the driver lacks one. With direct (default) the game draws into the window's
    /// own framebuffer when that has a depth buffer of 16 bits or more.
    bool load(std::string& error, bool direct = true);
    /// True when the game draws straight into the window.
    bool direct() const { return direct_; }
    /// Sets the game area's size (width x height pixels); when copying, (re)makes the colour and
    /// 24-bit depth buffers, nothing when the size is unchanged. False with a reason when the
    /// driver refuses.
    bool resize(int width, int height, std::string& error);
    /// Binds where the game draws with the viewport on its area of the window (direct: the bars
    /// painted black first), ready for the game's drawing.
    void bindForDrawing(const GameArea& area);
    /// Direct: paints the window black when there is no game area. Copying: paints the window
    /// black and copies the game into the area's rectangle. The window's own framebuffer is
    /// bound after (for reading back, then swapping).
    void present(const GameArea& area);
    /// Waits until the driver has drawn everything asked of it so far.
    void finish();
    /// Frees the GL objects; the context must still be current.
    void destroy();
    /// Forgets the GL objects without freeing them (the context was lost).
    void forget();

    int width() const { return width_; }    ///< pixels
    int height() const { return height_; }  ///< pixels

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    void clearBars(const GameArea& area);
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool direct_ = false;
};

} // namespace rr
