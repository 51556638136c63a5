/*
 * Gives the game a place to draw and gets the result into the window's framebuffer. load() comes
 * first and settles between drawing directly and copying; resize() then sets the size, and each
 * frame runs bindForDrawing(), the game's drawing and present(). In copying mode the framebuffer
 * and its two renderbuffers are made and freed together, and a zero framebuffer_ means there is
 * nothing to draw into. All GL calls go through the table load() fills, so they need the context
 * current.
 */
#include "engine/host/GameFramebuffer.h"

#include <SDL.h>

#include <algorithm>

// Must stand before the include: it drops the header's function prototypes and leaves the types
// and constants, so nothing here links against a GL library.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace rr {

// Looked up through SDL, so the host needs no GL library of its own.
struct GameFramebuffer::Gl {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    PFNGLVIEWPORTPROC viewport = nullptr;
    PFNGLDISABLEPROC disable = nullptr;
    PFNGLCOLORMASKPROC colorMask = nullptr;
    PFNGLCLEARCOLORPROC clearColor = nullptr;
    PFNGLCLEARPROC clear = nullptr;
    PFNGLENABLEPROC enable = nullptr;
    PFNGLSCISSORPROC scissor = nullptr;
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC attachmentParameter = nullptr;
    PFNGLFINISHPROC finish = nullptr;
};

namespace {

template <class F>
bool lookUp(F& f, const char* name, std::string& missing) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    // Only the first missing name is kept for the error message; the lookups after it still run.
    if (!f && missing.empty()) missing = name;
    return f != nullptr;
}

} // namespace

// Defined here and not in the header because unique_ptr needs the complete Gl to delete it.
GameFramebuffer::GameFramebuffer() = default;
GameFramebuffer::~GameFramebuffer() = default;

bool GameFramebuffer::load(std::string& error, bool direct) {
    // The table is filled locally and moved into gl_ only when complete, so a failed load leaves
    // the object as it was.
    auto gl = std::make_unique<Gl>();
    std::string missing;
    lookUp(gl->genFramebuffers, "glGenFramebuffers", missing);
    lookUp(gl->deleteFramebuffers, "glDeleteFramebuffers", missing);
    lookUp(gl->bindFramebuffer, "glBindFramebuffer", missing);
    lookUp(gl->genRenderbuffers, "glGenRenderbuffers", missing);
    lookUp(gl->deleteRenderbuffers, "glDeleteRenderbuffers", missing);
    lookUp(gl->bindRenderbuffer, "glBindRenderbuffer", missing);
    lookUp(gl->renderbufferStorage, "glRenderbufferStorage", missing);
    lookUp(gl->framebufferRenderbuffer, "glFramebufferRenderbuffer", missing);
    lookUp(gl->checkFramebufferStatus, "glCheckFramebufferStatus", missing);
    lookUp(gl->blitFramebuffer, "glBlitFramebuffer", missing);
    lookUp(gl->viewport, "glViewport", missing);
    lookUp(gl->disable, "glDisable", missing);
    lookUp(gl->colorMask, "glColorMask", missing);
    lookUp(gl->clearColor, "glClearColor", missing);
    lookUp(gl->clear, "glClear", missing);
    lookUp(gl->enable, "glEnable", missing);
    lookUp(gl->scissor, "glScissor", missing);
    lookUp(gl->attachmentParameter, "glGetFramebufferAttachmentParameteriv", missing);
    lookUp(gl->finish, "glFinish", missing);
    if (!missing.empty()) {
        error = "the OpenGL ES driver has no " + missing;
        return false;
    }
    GLint depthBits = 0;
    if (direct) {
        // Framebuffer 0 is the window's own. depthBits stays 0 when direct is false, which makes
        // the test below choose copying; a window with 24 bits passes it.
        gl->bindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->attachmentParameter(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    }
    direct_ = depthBits >= 16;
    gl_ = std::move(gl);
    return true;
}

bool GameFramebuffer::resize(int width, int height, std::string& error) {
    if (!gl_) {
        error = "GL functions not loaded";
        return false;
    }
    // Nothing is allocated for direct drawing. The size is only remembered, for the caller to
    // render with and for present() to tell an empty area.
    if (direct_) {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        return true;
    }
    // The framebuffer_ test matters after destroy() or forget(), when the sizes are 0 and no
    // object exists.
    if (width == width_ && height == height_ && framebuffer_) return true;
    destroy();
    if (width <= 0 || height <= 0) return true;  // nothing to draw into (minimized)
    GLuint fb = 0, colour = 0, depth = 0;
    gl_->genFramebuffers(1, &fb);
    gl_->genRenderbuffers(1, &colour);
    gl_->genRenderbuffers(1, &depth);
    // The names are stored before the completeness check so that destroy() can free them when it
    // fails.
    framebuffer_ = fb;
    colour_ = colour;
    depth_ = depth;
    gl_->bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl_->renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_->bindRenderbuffer(GL_RENDERBUFFER, depth);
    gl_->renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_->bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_->bindFramebuffer(GL_FRAMEBUFFER, fb);
    gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = gl_->checkFramebufferStatus(GL_FRAMEBUFFER);
    gl_->bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the game framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
                " is incomplete (status " + std::to_string(status) + ")";
        destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void GameFramebuffer::bindForDrawing(const GameArea& area) {
    if (!gl_) return;
    if (direct_) {
        // The bars come before the viewport is set, because glClear is bounded by the scissor box
        // and not by the viewport.
        gl_->bindFramebuffer(GL_FRAMEBUFFER, 0);
        clearBars(area);
        const PixelRect to = glViewportOf(area);
        gl_->viewport(to.x, to.y, to.w, to.h);
        return;
    }
    if (!framebuffer_) return;
    gl_->bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The copying framebuffer has exactly the game area's size, so its viewport starts at 0, 0;
    // the offset is applied later, in present().
    gl_->viewport(0, 0, width_, height_);
}

void GameFramebuffer::clearBars(const GameArea& area) {
    // For a 1920x1080 drawable with the game 608 wide at x 656, the side bars are 656 wide, the
    // second starting at 1264. The other two have height 0 and are skipped below.
    const PixelRect game = glViewportOf(area);
    // glClear obeys the colour mask, so a mask left over from the game's drawing would keep old
    // colours in the bars.
    gl_->colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The strips of the window beside or above and below the game; the game clears its own area.
    const PixelRect bars[] = {{0, 0, game.x, area.drawableH},
                              {game.x + game.w, 0, area.drawableW - game.x - game.w, area.drawableH},
                              {game.x, 0, game.w, game.y},
                              {game.x, game.y + game.h, game.w, area.drawableH - game.y - game.h}};
    gl_->enable(GL_SCISSOR_TEST);
    for (const PixelRect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        gl_->scissor(bar.x, bar.y, bar.w, bar.h);
        gl_->clear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the scissor test would confine the game's drawing to the last bar.
    gl_->disable(GL_SCISSOR_TEST);
}

void GameFramebuffer::present(const GameArea& area) {
    if (!gl_) return;
    gl_->bindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture is already in the window, and the clear below would erase it. With an empty area
    // the code goes on and paints the window black.
    if (direct_ && width_ > 0 && height_ > 0) return;
    // A scissor box left by the game would cut both the clear and the blit.
    gl_->disable(GL_SCISSOR_TEST);
    gl_->colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->viewport(0, 0, area.drawableW, area.drawableH);
    gl_->clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_->clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!framebuffer_) return;
    PixelRect to = glViewportOf(area);
    // Only the read side changes: the earlier bind to GL_FRAMEBUFFER set both, so the window stays
    // the target of the blit.
    gl_->bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // After a resize() to this same area, source and target are equally large, so pixels are
    // copied one to one.
    gl_->blitFramebuffer(0, 0, width_, height_, to.x, to.y, to.x + to.w, to.y + to.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_->bindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GameFramebuffer::finish() {
    if (gl_) gl_->finish();
}

void GameFramebuffer::destroy() {
    if (gl_) {
        // A name of 0 means not made. The table and the chosen mode survive, so resize() can build
        // again without another load().
        GLuint fb = framebuffer_, colour = colour_, depth = depth_;
        if (fb) gl_->deleteFramebuffers(1, &fb);
        if (colour) gl_->deleteRenderbuffers(1, &colour);
        if (depth) gl_->deleteRenderbuffers(1, &depth);
    }
    forget();
}

void GameFramebuffer::forget() {
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

} // namespace rr
