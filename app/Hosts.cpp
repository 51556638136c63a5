/*
 * Connects a game runtime to the host that drives its frames, either a window or a headless loop,
 * with an optional picture at the end. Each function sets up its drawing, lets runHost run until
 * it stops, then undoes the hooks it installed. Those hooks refer to local objects, so they must
 * be gone before the function returns.
 */
#include "app/Hosts.h"

#include <cstdio>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "app/ProgramRuntime.h"
#include "app/SceneDrawer.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/render/BackgroundContext.h"
#include "engine/render/FramebufferPixels.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"

namespace rr {

bool runWindowed(GameRuntime& rt, const Options& o, const volatile std::sig_atomic_t& interrupted,
                 long long& frames, std::string& error, std::string& screenshotError) {
    SceneDrawer drawer(rt.log);
    WindowHostCallbacks cb;
    // The callbacks refer to drawer and lastFrame, so both are declared before the host and
    // outlive it.
    cb.initGraphics = [&](std::string& why) { return drawer.init(why); };
    cb.render = [&](int w, int h) { drawer.draw(rt.engine, w, h); };
    cb.prepare = [&](int w, int h) { drawer.prepare(rt.engine, w, h); };
    cb.shutdownGraphics = [&] { drawer.shutdown(); };
    // --screenshot: every frame's picture as the window shows it, so the last one is at hand when
    // the window closes.
    Image lastFrame;
    // Set only for a screenshot, so other runs do not pay for reading back every frame.
    if (!o.screenshot.empty()) cb.beforePresent = [&](int w, int h) { readBoundFramebuffer(w, h, lastFrame); };
    // Closing the window saves on the way out (main).
    cb.suspended = [&](bool suspended) { onHostSuspended(rt, suspended); };
    WindowHost host(rt.log, cb);
    WindowHostOptions wo;
    if (o.sizeGiven) {
        wo.width = o.width;
        wo.height = o.height;
    }
    if (!host.open(wo, error)) return false;
    // Needs a runtime made with onlineServices, since rt.share is null otherwise.
    rt.share->setClipboard([&host](const std::string& text) { return host.setClipboardText(text); });
    // Without a frame limit -1 is passed, and the run lasts until it is closed or interrupted.
    frames = runHost(host, rt.engine, o.frames ? *o.frames : -1, interrupted);
    if (o.pacingReport) {
        // A target rate of zero or less names no rate, so pacing is then measured against 60.
        const int fps = rt.engine.targetFrameRate() > 0 ? rt.engine.targetFrameRate() : 60;
        std::printf("%s\n", describePacing(host.frameTimes().summary(fps)).c_str());
    }
    // The function refers to the host, which is about to go, while the share sheet lives on in the
    // runtime.
    rt.share->setClipboard({});
    host.close();
    if (!o.screenshot.empty()) {
        // A width of zero means beforePresent never filled the picture.
        if (lastFrame.width == 0)
            screenshotError = "the window showed no frame";
        else
            writePng(lastFrame, o.screenshot, screenshotError);
    }
    return true;
}

long long runHeadless(Engine& engine, long long maxFrames, const volatile std::sig_atomic_t& interrupted) {
    HeadlessHost host;
    return runHost(host, engine, maxFrames, interrupted);
}

bool runHeadlessWithScreenshot(GameRuntime& rt, const Options& o, long long frameLimit,
                               const volatile std::sig_atomic_t& interrupted, long long& frames, std::string& error,
                               BackgroundContext* early) {
    OffscreenContext own;
    // A context started early is taken over and may come back null, with the reason in error.
    // Otherwise own is used, and it is created only in that case.
    OffscreenContext* context = early && early->started() ? early->take(error) : &own;
    if (!context || (context == &own && !own.create(o.width, o.height, error))) return false;
    OffscreenContext& gl = *context;
    SceneDrawer drawer(rt.log);
    if (!drawer.init(error)) return false;
    const long long last = frameLimit;
    auto draw = [&] {
        // GL calls go to the current context, so it is bound before each drawing.
        gl.bind();
        drawer.draw(rt.engine, o.width, o.height);
    };
    // Only the last frame is drawn: the picture is all a screenshot run wants.
    rt.engine.setRenderHook([&] {
        if (static_cast<long long>(rt.engine.frameCount()) == last) draw();
    });
    HeadlessHost host;
    frames = runHost(host, rt.engine, last, interrupted);
    // The hook refers to locals of this function and would outlive them in the engine.
    rt.engine.setRenderHook({});
    // With 100 frames asked for and a stop after 40, the hook never drew, so the current state is
    // drawn once here.
    if (frames < last) draw();  // interrupted or quit early: what there is now
    gl.finish();
    // Read before the drawer shuts down and while the context still exists.
    Image picture = gl.readPixels();
    drawer.shutdown();
    return writePng(picture, o.screenshot, error);
}

} // namespace rr
