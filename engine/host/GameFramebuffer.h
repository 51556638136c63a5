#pragma once
// The game draws into a framebuffer of exactly the game area's size, as it would on a phone
// screen; each frame the host copies it into the letterbox rectangle of the window and paints the
// bars black. The renderer thus never needs to know about bars or offsets.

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
    /// reason when the driver lacks one.
    bool load(std::string& error);
    /// (Re)makes the colour and 24-bit depth buffers at width x height pixels; does nothing when the
    /// size is unchanged. False with a reason when the driver refuses.
    bool resize(int width, int height, std::string& error);
    /// Binds the framebuffer with the viewport on all of it, ready for the game's drawing.
    void bindForDrawing();
    /// Paints the window black and copies the game into the area's rectangle; the window's own
    /// framebuffer stays bound (for reading back, then swapping).
    void present(const GameArea& area);
    /// Frees the GL objects; the context must still be current.
    void destroy();

    int width() const { return width_; }    ///< pixels
    int height() const { return height_; }  ///< pixels

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace rr
