// rampart in a browser: the page's address gives the command line (web/index.html turns
// "?autoplay&stages=1" into "--autoplay --stages 1"), the save lives in /save (IndexedDB), and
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

#include "app/DemoScene.h"
#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/ProgramRuntime.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/host/web/WebHost.h"
#include "engine/host/web/WebPage.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/Autoplay.h"

namespace {

const char* const kSaveDir = "/save";      // mounted on IndexedDB by the page
const char* const kContentDir = "/content";  // preloaded with the page

struct WebApp {
    rr::Options options;
    bool fixedStep = false;
    int stepsPerFrame = 1;
    rr::Log log;
    std::unique_ptr<rr::KeyValueStore> store;
    std::unique_ptr<rr::GameRuntime> rt;
    std::optional<rr::Autoplay> player;
    std::optional<rr::InputScript> script;
    std::unique_ptr<rr::Renderer> renderer;
    rr::UiDrawList ui;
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

int main(int argc, char** argv) {
    auto* app = new WebApp;  // lives as long as the page
    gApp = app;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // The browser's own options: see WebHostOptions.
        std::string a = argv[i];
        if (a == "--fixed-step") {
            app->fixedStep = true;
        } else if (a == "--frame-steps" && i + 1 < argc) {
            const std::string n = argv[++i];
            app->stepsPerFrame = std::atoi(n.c_str());
            if (app->stepsPerFrame < 1 || app->stepsPerFrame > 100) return fail("--frame-steps takes 1 to 100, got \"" + n + "\"");
        } else {
            args.push_back(a);
        }
    }
    rr::ParseResult parsed = rr::parseOptions(args);
    if (!parsed.error.empty()) return fail(parsed.error);
    app->options = parsed.options;
    const rr::Options& opt = app->options;
    if (opt.autoplay) app->fixedStep = true;  // the built-in player's runs depend on game time only

    setenv("RAMPART_CONTENT_DIR", kContentDir, 1);
    const std::filesystem::path dataDir = kSaveDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    app->log.openFile(dataDir / "log.txt");
    app->store = rr::KeyValueStore::open(dataDir / "save.db", app->log);
    // Every save the store writes reaches IndexedDB.
    app->store->setSaveObserver([](rr::KeyValueStore::SavePhase phase, const rr::KeyValueStore&) {
        if (phase == rr::KeyValueStore::SavePhase::Written) rr::pageSyncSaves();
    });
    if (!rr::pageSavesPersist())
        app->log.write("HOST", "no IndexedDB in this browser; the save lasts only while the page is open");
    for (const auto& s : opt.sets) {
        if (s.isInt)
            app->store->setInt(s.key, s.intValue);
        else
            app->store->setString(s.key, s.stringValue);
    }
    if (!opt.sets.empty()) app->store->save();

    app->rt = std::make_unique<rr::GameRuntime>(rr::programRuntimeDef(opt, dataDir, app->log, *app->store));
    rr::GameRuntime& rt = *app->rt;
    if (!rt.servicesError.empty()) return fail(rt.servicesError);
    rt.audio.open();  // the page resumes the browser's audio on the first tap
    rt.share->setClipboard([](const std::string& text) { return rr::pageShare(text); });

    if (!opt.inputFile.empty()) {
        std::string why;
        app->script = rr::InputScript::load(opt.inputFile, why);
        if (!app->script) return fail("--input " + why);
    }
    if (opt.autoplay) {
        rr::AutoplaySettings settings;
        settings.stages = opt.stages.value_or(0);
        app->player.emplace(settings, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    }
    if (app->script || app->player)
        rt.engine.setFrameStartHook([app] {
            if (app->script) app->script->apply(app->rt->engine);
            if (app->player) app->player->frameStart(app->rt->engine);
        });
    rr::registerDemoScene(rt.engine, rr::kDemoScene);
    rt.engine.loadSceneNow(opt.scene);

    app->renderer = std::make_unique<rr::Renderer>(app->log);
    app->ui.quads.reserve(4096);
    rr::WebHostCallbacks cb;
    cb.initGraphics = [app](std::string& why) { return app->renderer->init(why); };
    cb.render = [app](int w, int h) {
        app->ui.clear();
        rr::buildDrawList(app->rt->engine, w, h, app->ui);
        app->renderer->render(app->rt->engine, w, h, &app->ui);
        if (!app->shown) {
            app->shown = true;
            rr::pageGameShown();
            if (!rr::pageSavesPersist())
                rr::pageShowMessage("This browser keeps no saves here: progress lasts until the page closes.");
        }
    };
    // A hidden page gets no frames, and a phone may end it unasked: save at once.
    cb.suspended = [app](bool suspended) {
        if (suspended) app->store->save();
    };
    cb.finished = [app](long long frames) {
        app->store->save();
        std::printf("%s\n", rr::summaryLine(frames, *app->store, app->rt->stats, app->log).c_str());
        // The player chose to quit (not the built-in player's or a script's end): leave the page.
        if (app->rt->engine.quitRequested() && !app->player && !app->script) rr::pageQuit();
    };
    app->host = std::make_unique<rr::WebHost>(app->log, std::move(cb));
    rr::WebHostOptions wo;
    wo.fixedStep = app->fixedStep;
    wo.stepsPerFrame = app->stepsPerFrame;
    if (opt.frames) wo.maxFrames = *opt.frames;
    std::string error;
    if (!app->host->open(wo, error)) return fail(error);
    app->host->start(rt.engine);
    return 0;
}
