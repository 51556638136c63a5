// rampart in a browser: the page's address gives the options (web/index.html turns
// "?autoplay&stages=1" into "--autoplay --stages 1"; parsePageOptions says which count), the save
// lives in /save (IndexedDB; the built-in player's in memory), and
// the web host runs one frame per animation frame. main() returns at once; everything that lives
// on is on the heap, as later browser callbacks reuse main's stack.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "app/ProgramRuntime.h"
#include "app/ProgramSetup.h"
#include "app/SceneDrawer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/host/web/WebHost.h"
#include "engine/host/web/WebPage.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

const char* const kSaveDir = "/save";      // mounted on IndexedDB by the page
// The built-in player's folder: in memory only, so an autoplay link never changes the player's
// save (as the desktop's runs in a fresh folder).
const char* const kThrowawayDir = "/autoplay";
const char* const kContentDir = "/content";  // preloaded with the page

// `make web DEVELOPER=1`: the page also takes the options that write the save or show developer tools.
#ifdef RAMPART_PAGE_DEVELOPER
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

struct WebApp {
    rr::PageOptions page;
    rr::Log log;
    std::unique_ptr<rr::KeyValueStore> store;
    rr::ProgramSetup setup;
    std::unique_ptr<rr::GameRuntime> rt;
    std::unique_ptr<rr::SceneDrawer> drawer;
    std::unique_ptr<rr::WebHost> host;
    bool shown = false;
};

WebApp* gApp = nullptr;

int fail(const std::string& message) {
    std::fprintf(stderr, "rampart: %s\n", message.c_str());
    rr::pageShowMessage(message);
    return 1;
}

} // namespace

// The page (and its test) reads how the game stands: the summary line's fields, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rampart_page_status() {
    static std::string text;
    if (!gApp || !gApp->host) return "{}";
    static rr::Log quiet;  // asked many times a second: no note of unsaved progress each time
    quiet.setEcho(false);
    text = rr::summaryLine(gApp->host->frames(), *gApp->store, gApp->rt->stats, quiet);
    text.insert(text.size() - 1, std::string(",\"online\":") + (gApp->rt->network->reachable() ? "true" : "false"));
    return text.c_str();
}

// Whether the object at a scene path such as "Canvas/Quit" is shown, for the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE int rampart_page_shown(const char* path) {
    return gApp && gApp->rt && path && gApp->rt->shown(path) ? 1 : 0;
}

// Where the object at a scene path such as "Canvas/Settings" is laid out, in CSS px of the page, as
// JSON {"x0":…,"y0":…,"x1":…,"y1":…}; {} when it is not shown. For the browser test's taps.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rampart_page_rect(const char* path) {
    static std::string text;
    text = "{}";
    rr::SceneObject* o = gApp && gApp->rt && gApp->host && path && gApp->rt->shown(path) ? gApp->rt->at(path) : nullptr;
    rr::ui::Canvas* canvas = o ? rr::ui::canvasOf(*o) : nullptr;
    if (!canvas) return text.c_str();
    const rr::GameArea& area = gApp->host->gameArea();
    const rr::ui::UiRect r = rr::ui::frameOf(*o).canvasRect();
    const float perPoint = rr::pixelsPerPoint(area);
    const auto page = [&](rr::Vec2 p) {
        const rr::Vec2 px = canvas->canvasToScreen(p, area.rect.w, area.rect.h);
        return rr::Vec2{(px.x + static_cast<float>(area.rect.x)) / perPoint, (px.y + static_cast<float>(area.rect.y)) / perPoint};
    };
    const rr::Vec2 a = page({r.x0, r.y0}), b = page({r.x1, r.y1});
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "{\"x0\":%.2f,\"y0\":%.2f,\"x1\":%.2f,\"y1\":%.2f}", a.x, a.y, b.x, b.y);
    text = buffer;
    return text.c_str();
}

// The page says whether IndexedDB takes its copies of the save folder (a full storage refuses
// them); the game's save notice tells the player.
extern "C" EMSCRIPTEN_KEEPALIVE void rampart_page_storage_failing(int failing) {
    if (gApp && gApp->store) gApp->store->status().report(rr::SaveStatus::Cause::HostStorage, failing != 0);
}

int main(int argc, char** argv) {
    auto* app = new WebApp;  // lives as long as the page
    gApp = app;
    app->page = rr::parsePageOptions(std::vector<std::string>(argv + 1, argv + argc), kDeveloperBuild);
    rr::Options& opt = app->page.options;
    if (opt.autoplay) app->page.fixedStep = true;  // the built-in player's runs depend on game time only
    if (std::string why; !app->setup.prepare(opt, why)) return fail(why);

    setenv("RAMPART_CONTENT_DIR", kContentDir, 1);
    const bool throwaway = opt.autoplay;
    const std::filesystem::path dataDir = throwaway ? kThrowawayDir : kSaveDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    app->log.openFile(dataDir / "log.txt");
    if (kDeveloperBuild) app->log.write("PAGE", "a developer build: the address may write the save");
    for (const std::string& note : app->page.notes) app->log.write("PAGE", note);
    app->store = rr::KeyValueStore::open(dataDir / "save.db", app->log);
    // Every save the store writes reaches IndexedDB.
    if (throwaway)
        app->log.write("PAGE", "the built-in player plays on a save of its own in memory; the player's save is untouched");
    else
        app->store->setSaveObserver([](rr::KeyValueStore::SavePhase phase, std::string_view) {
            if (phase == rr::KeyValueStore::SavePhase::Written) rr::pageSyncSaves();
        });
    if (!throwaway && !rr::pageSavesPersist())
        app->log.write("HOST", "no IndexedDB in this browser; the save lasts only while the page is open");
    app->setup.begin(*app->store, app->log);

    app->rt = std::make_unique<rr::GameRuntime>(rr::programRuntimeDef(opt, dataDir, app->log, *app->store));
    rr::GameRuntime& rt = *app->rt;
    if (!rt.servicesError.empty()) return fail(rt.servicesError);
    rt.share->setClipboard([](const std::string& text) { return rr::pageShare(text); });

    app->setup.drive(rt);
    rt.engine.loadSceneNow(opt.scene);

    app->drawer = std::make_unique<rr::SceneDrawer>(app->log);
    rr::WebHostCallbacks cb;
    cb.initGraphics = [app](std::string& why) { return app->drawer->init(why); };
    cb.contextLost = [app] { app->drawer->renderer().contextLost(); };
    cb.render = [app, throwaway](int w, int h) {
        app->drawer->draw(app->rt->engine, w, h);
        if (!app->shown) {
            app->shown = true;
            rr::pageGameShown();
            // The sound output once the first picture is up (the loading scene plays nothing; the
            // page resumes the browser's audio on the first tap).
            app->rt->audio.open();
            if (!throwaway && !rr::pageSavesPersist())
                rr::pageShowMessage("This browser keeps no saves here: progress lasts until the page closes.");
        }
    };
    // A hidden page gets no frames.
    cb.suspended = [app](bool suspended) { rr::onHostSuspended(*app->rt, suspended); };
    cb.finished = [app](long long frames) {
        app->store->save();
        std::printf("%s\n", rr::summaryLine(frames, *app->store, app->rt->stats, app->log).c_str());
        // The player chose to quit (not the built-in player's or a script's end): leave the page.
        const rr::Options& o = app->page.options;
        if (app->rt->engine.quitRequested() && !o.autoplay && o.inputFile.empty()) rr::pageQuit();
    };
    app->host = std::make_unique<rr::WebHost>(app->log, std::move(cb));
    rr::WebHostOptions wo;
    wo.fixedStep = app->page.fixedStep;
    wo.stepsPerFrame = app->page.stepsPerFrame;
    if (opt.frames) wo.maxFrames = *opt.frames;
    std::string error;
    if (!app->host->open(wo, error)) return fail(error);
    app->host->start(rt.engine);
    return 0;
}
