/*
 * Builds a GL context on a worker thread and hands it to the thread that calls take(); the join
 * there is what lets ok_ and error_ be read without a lock.
 */
#include "engine/render/BackgroundContext.h"

#include <EGL/egl.h>

namespace rr {

BackgroundContext::~BackgroundContext() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundContext::start(int width, int height) {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this, width, height] {
        ok_ = context_.create(width, height, error_);
        // A context can be current on only one thread at a time, so the worker lets go of it
        // before take() binds it elsewhere.
        context_.release();
        eglReleaseThread();
    });
}

OffscreenContext* BackgroundContext::take(std::string& error) {
    if (!started_) {
        error = "the offscreen context was never started";
        return nullptr;
    }
    if (thread_.joinable()) thread_.join();
    if (!ok_) {
        error = error_;
        return nullptr;
    }
    context_.bind();
    return &context_;
}

} // namespace rr
