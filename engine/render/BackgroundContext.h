#pragma once
// An offscreen GL context made on a thread of its own: loading the GL driver and making the
// context take longer than anything else before a headless first frame, so a program starts it
// first and sets up the game meanwhile. The thread only talks to EGL and GL.

#include <string>
#include <thread>

#include "engine/render/OffscreenContext.h"

namespace rr {

class BackgroundContext {
public:
    BackgroundContext() = default;
    /// Waits for the thread; the context goes with this object.
    ~BackgroundContext();
    BackgroundContext(const BackgroundContext&) = delete;
    BackgroundContext& operator=(const BackgroundContext&) = delete;

    /// Starts making a width x height context (OffscreenContext::create) on a new thread. Once only.
    void start(int width, int height);
    /// True once start() was called.
    bool started() const { return started_; }
    /// Waits for the thread and makes the context current on the calling thread with its
    /// framebuffer bound; null with the reason create() gave (or "never started").
    OffscreenContext* take(std::string& error);

private:
    std::thread thread_;
    OffscreenContext context_;
    bool started_ = false;
    bool ok_ = false;
    std::string error_;
};

} // namespace rr
