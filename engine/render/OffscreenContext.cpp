/*
 * Sets up an OpenGL ES 3 context with no window and gives it a framebuffer object to draw into.
 * create() goes from display to config to context to framebuffer, each step needing the one
 * before; a failing step writes its reason to error and leaves no context behind. The methods that
 * call GL test context_ first and do nothing without it. They work on the context current on the
 * calling thread, which bind() takes and release() gives up. Reads turn GL's bottom-up rows into
 * top-down ones.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds only: the software GL driver's dynamic thread-local blocks come and go with
// its contexts, and the leak checker's record of them (taken by intercepting __tls_get_addr)
// goes stale, so its exit scan reads freed memory and crashes in a process that made many
// contexts. Programs that draw offscreen turn that interception off.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace rr {

namespace {

constexpr int kMaxSide = 16384;

// Call this straight after the failing EGL call: eglGetError reports on the thread's latest EGL
// call, so a destroy() in between could replace the reason.
std::string eglFailure(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

// Matches whole names in a space-separated list: a search for EGL_KHR_image passes over
// EGL_KHR_image_base, because the character after the match is '_'. A null list counts as having
// no extensions. The name must not be empty, or the search would never move on.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

} // namespace

OffscreenContext::~OffscreenContext() { destroy(); }

bool OffscreenContext::create(int width, int height, std::string& error) {
    // Comes before the size check, so a refused size also costs the caller the previous context.
    destroy();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "offscreen size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range 1.." +
                std::to_string(kMaxSide);
        return false;
    }
    // Client extensions can be asked for before any display exists; the result may be null, which
    // hasExtension() takes as none.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing; is Mesa's EGL installed?)";
        return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL lacks eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = eglFailure("eglGetPlatformDisplayEXT(surfaceless)");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = eglFailure("eglInitialize");
        return false;
    }
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglFailure("eglBindAPI(OpenGL ES)");
        destroy();
        return false;
    }
    // Without EGL_PBUFFER_BIT the surfaceless platform offers no config at all.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        error = configCount < 1 ? std::string("EGL offers no RGBA8 / depth 24 OpenGL ES 3 config")
                                : eglFailure("eglChooseConfig");
        destroy();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglFailure("eglCreateContext(OpenGL ES 3)");
        destroy();
        return false;
    }
    // Stored before it is made current, so that destroy() can free it if the next step fails.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = eglFailure("eglMakeCurrent without a surface");
        destroy();
        return false;
    }

    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[64];
        std::snprintf(text, sizeof text, "offscreen framebuffer incomplete (0x%04x)", status);
        error = text;
        destroy();
        return false;
    }
    // Without a surface there is no window size for GL to take the viewport from, so it has to be
    // set here.
    glViewport(0, 0, width, height);
    return true;
}

void OffscreenContext::destroy() {
    auto display = static_cast<EGLDisplay>(display_);
    if (context_) {
        // Delete the framebuffer's objects in their own context.
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_))) {
            // If the context cannot be made current these deletions are skipped; the objects
            // belong to this context alone and go with it.
            if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
            if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
            if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        }
        // A context that is still current would only be marked for deletion, so it is detached
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    }
    // The display stays initialised: EGL displays are shared per process, and terminating one
    // would pull it from under any other context on it.
    context_ = nullptr;
    display_ = nullptr;
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    width_ = height_ = 0;
}

void OffscreenContext::bind() {
    if (!context_) return;
    auto context = static_cast<EGLContext>(context_);
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// Call it on the thread that holds the context: it clears the calling thread's current context
// only, and EGL lets a context be current on just one thread at a time.
void OffscreenContext::release() {
    if (context_) eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void OffscreenContext::finish() {
    if (context_) glFinish();
}

bool OffscreenContext::readPixel(int x, int y, std::uint8_t rgba[4]) {
    if (!context_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: with a height of 100, y = 0 reads row 99.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

Image OffscreenContext::readPixels() {
    if (!context_) return Image{};
    Image image(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> scratch(row);
    // Swaps rows from the outside in: with height 5, rows 0 and 4 and then 1 and 3 change places,
    // and the middle row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = image.pixel(0, y);
        std::uint8_t* b = image.pixel(0, height_ - 1 - y);
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
    return image;
}

} // namespace rr
