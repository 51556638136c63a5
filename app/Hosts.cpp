#include "app/Hosts.h"

#include <cstdio>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/render/BackgroundContext.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/scenes/PauseScreen.h"

namespace rr {

bool runWindowed(GameRuntime& rt, const Options& o, const volatile std::sig_atomic_t& interrupted,
                 long long& frames, std::string& error) {
    Renderer renderer(rt.log);
    UiDrawList ui;
    ui.quads.reserve(4096);
    WindowHostCallbacks cb;
    cb.initGraphics = [&](std::string& why) { return renderer.init(why); };
    cb.render = [&](int w, int h) {
        ui.clear();
        buildDrawList(rt.engine, w, h, ui);
        renderer.render(rt.engine, w, h, &ui);
    };
    cb.shutdownGraphics = [&] { renderer.shutdown(); };
    // A paused game saves at once and waits for a tap; closing the window saves on the way out (main).
    cb.suspended = [&](bool suspended) {
        if (!suspended) return;
        rt.store.save();
        pauseUntilTap(rt.engine);
    };
    WindowHost host(rt.log, cb);
    WindowHostOptions wo;
    if (o.sizeGiven) {
        wo.width = o.width;
        wo.height = o.height;
    }
    if (!host.open(wo, error)) return false;
    rt.share->setClipboard([&host](const std::string& text) { return host.setClipboardText(text); });
    frames = runHost(host, rt.engine, o.frames ? *o.frames : -1, interrupted);
    if (o.pacingReport) {
        const int fps = rt.engine.targetFrameRate() > 0 ? rt.engine.targetFrameRate() : 60;
        std::printf("%s\n", describePacing(host.frameTimes().summary(fps)).c_str());
    }
    rt.share->setClipboard({});
    host.close();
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
    OffscreenContext* context = early && early->started() ? early->take(error) : &own;
    if (!context || (context == &own && !own.create(o.width, o.height, error))) return false;
    OffscreenContext& gl = *context;
    Renderer renderer(rt.log);
    if (!renderer.init(error)) return false;
    UiDrawList ui;
    const long long last = frameLimit;
    // Only the last frame is drawn: the picture is all a screenshot run wants.
    rt.engine.setRenderHook([&] {
        if (static_cast<long long>(rt.engine.frameCount()) != last) return;
        gl.bind();
        ui.clear();
        buildDrawList(rt.engine, o.width, o.height, ui);
        renderer.render(rt.engine, o.width, o.height, &ui);
    });
    HeadlessHost host;
    frames = runHost(host, rt.engine, last, interrupted);
    rt.engine.setRenderHook({});
    if (frames < last) {
        // Interrupted or quit early: draw what there is now.
        gl.bind();
        ui.clear();
        buildDrawList(rt.engine, o.width, o.height, ui);
        renderer.render(rt.engine, o.width, o.height, &ui);
    }
    gl.finish();
    Image picture = gl.readPixels();
    renderer.shutdown();
    return writePng(picture, o.screenshot, error);
}

} // namespace rr
