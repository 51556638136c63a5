// rampart: command line, data directory, save store, then a host runs the frames.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DataDir.h"
#include "app/GameRuntime.h"
#include "app/Hosts.h"
#include "app/Options.h"
#include "app/ProgramRuntime.h"
#include "app/ProgramSetup.h"
#include "app/SaveTrace.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/core/Engine.h"
#include "engine/host/WindowHost.h"
#include "engine/render/BackgroundContext.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/DumpLevel.h"
#include "game/flow/GameController.h"
#include "game/flow/RunTrace.h"
#include "game/level/ContentCheck.h"
#include "game/scenes/Scenes.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void onSignal(int) { gInterrupted = 1; }

constexpr long long kDefaultHeadlessFrames = 600;
// A headless built-in player without --frames stops at --stages or after an hour of game time, or
// two minutes of game time a stage asked for when that is longer.
constexpr long long kAutoplayFrameCap = 60LL * 60 * 60;
constexpr long long kAutoplayFramesPerStage = 60LL * 120;

int usageError(const std::string& message) {
    std::fprintf(stderr, "rampart: %s\n", rr::printableText(message).c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // From the very start: a signal during set-up then ends the run at its first frame, saved.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);  // the terminal closed

    std::vector<std::string> args(argv + 1, argv + argc);
    rr::ParseResult parsed = rr::parseOptions(args);
    if (!parsed.error.empty()) return usageError(parsed.error);
    rr::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(rr::helpText(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("rampart %s\n", RAMPART_VERSION);
        return 0;
    }

    rr::ProgramSetup setup;
    if (std::string why; !setup.prepare(opt, why)) return usageError(why);

    // The built-in player and the level dump try things out: unless told where, they leave the
    // player's own save alone and use a folder of their own.
    std::optional<rr::ScratchDir> throwaway;
    if (opt.dataDir.empty() && (opt.autoplay || opt.dumpLevel)) throwaway.emplace();
    std::filesystem::path dataDir = throwaway ? throwaway->path() : rr::resolveDataDir(opt.dataDir);
    std::string dirError;
    if (!rr::ensureDataDir(dataDir, dirError)) return usageError(dirError);
    rr::DataDirLock folderLock;
    std::string lockError, lockNote;
    if (!folderLock.take(dataDir, lockError, lockNote)) {
        std::fprintf(stderr, "rampart: %s\n", lockError.c_str());
        return 1;
    }
    // A headless screenshot's GL context takes longest to make: it is made on a thread of its own
    // while the game sets up.
    rr::BackgroundContext earlyContext;
    if (opt.headless && !opt.screenshot.empty() && !opt.dumpStore && !opt.dumpLevel)
        earlyContext.start(opt.width, opt.height);

    rr::Log log;
    log.openFile(dataDir / "log.txt");
    if (!lockNote.empty()) log.write("HOST", lockNote);
    // Every scene but the engine's demo builds the tower from the content files: a refused file
    // stops the game here, before any frame, with its reason on stderr and in the log.
    if (opt.scene != rr::kDemoScene)
        if (std::string bad = rr::checkGameContent(); !bad.empty()) {
            log.write("GAME", "cannot build the tower: " + bad);
            return 1;
        }
    rr::SaveTrace saveTrace;  // outlives the store, whose last save it may record
    std::string traceError;
    if (!opt.traceSaves.empty() && !saveTrace.open(opt.traceSaves, traceError))
        return usageError("--trace-saves " + traceError);
    // A trace that lost lines cannot be trusted: the run says so and fails.
    auto finish = [&saveTrace](int code) {
        if (saveTrace.writeError().empty()) return code;
        std::fprintf(stderr, "rampart: --trace-saves %s\n", rr::printableText(saveTrace.writeError()).c_str());
        return 1;
    };
    auto store = rr::KeyValueStore::open(dataDir / "save.db", log);
    if (!opt.traceSaves.empty())
        store->setSaveObserver([&](rr::KeyValueStore::SavePhase phase, std::string_view values) { saveTrace.record(phase, values); });

    setup.begin(*store, log);
    if (opt.dumpStore) {
        std::printf("%s\n", store->dumpJson().c_str());
        return finish(0);
    }

    rr::GameRuntimeDef runtimeDef = rr::programRuntimeDef(opt, dataDir, log, *store);
    // The fonts are baked at the first start and read back at every later one.
    runtimeDef.fontCacheDir = dataDir / "cache";
    rr::GameRuntime rt(runtimeDef);
    if (!rt.servicesError.empty()) {
        std::fprintf(stderr, "rampart: %s\n", rr::printableText(rt.servicesError).c_str());
        return 1;
    }
    bool windowed = !opt.headless && rr::displayAvailable();
    // Without a window nobody can close an ad: each one plays out by itself.
    if (!windowed) rt.ads->setPlayOutByThemselves(true);
    if (windowed)
        rt.audio.open();
    else
        rt.audio.openMuted();
    if (!opt.headless && !windowed) log.write("HOST", "no display found; running headless");

    rr::RunTrace runTrace;
    std::string runTraceError;
    if (!opt.trace.empty() && !runTrace.open(opt.trace, runTraceError)) return usageError("--trace " + runTraceError);
    const bool tracing = !opt.trace.empty();
    std::function<void()> traceFrame;
    // Before this frame's input: the line of the frame that has just ended.
    if (tracing) traceFrame = [&] { runTrace.record(rt.engine, rt.engine.frameCount() - 1); };
    setup.drive(rt, traceFrame);
    if (opt.dumpLevel) {
        // One frame of the game scene runs its start-up and the level setup of the saved stage.
        rt.engine.loadSceneNow(rr::kGameScene);
        rt.engine.frame(1.0 / 60.0);
        if (!rr::liveController(rt.engine)) {
            std::fprintf(stderr, "rampart: the game scene did not start (see the log)\n");
            return 1;
        }
        std::printf("%s\n", rr::dumpLevelJson(*rr::liveController(rt.engine)).c_str());
        return finish(0);
    }
    rt.engine.loadSceneNow(opt.scene);

    long long frames = 0;
    std::string hostError, screenshotError;
    bool ok = true;
    if (windowed) {
        ok = rr::runWindowed(rt, opt, gInterrupted, frames, hostError, screenshotError);
        if (!ok) {
            log.write("HOST", "cannot open a window (" + hostError + "); running headless");
            rt.ads->setPlayOutByThemselves(true);
        }
    }
    if (!windowed || !ok) {
        // A screenshot does not change how long a run lasts: the same limits, the picture is its last frame.
        const long long autoplayCap = std::max(kAutoplayFrameCap, kAutoplayFramesPerStage * std::max(0, opt.stages.value_or(0)));
        const long long limit = opt.frames.value_or(opt.autoplay ? autoplayCap : kDefaultHeadlessFrames);
        if (!opt.screenshot.empty()) {
            if (!rr::runHeadlessWithScreenshot(rt, opt, limit, gInterrupted, frames, hostError, &earlyContext)) {
                store->save();
                std::fprintf(stderr, "rampart: cannot write the screenshot: %s\n", hostError.c_str());
                return finish(1);
            }
        } else {
            frames = rr::runHeadless(rt.engine, limit, gInterrupted);
        }
    }

    store->save();
    store->waitForSaves(std::chrono::milliseconds(1500));  // the summary reports what reached the file
    if (tracing) {
        runTrace.record(rt.engine, rt.engine.frameCount());
        if (!runTrace.flush()) std::fprintf(stderr, "rampart: the trace file could not be written in full\n");
    }
    if (!windowed || !ok) std::printf("%s\n", rr::summaryLine(frames, *store, rt.stats, log).c_str());
    if (!screenshotError.empty()) {
        std::fprintf(stderr, "rampart: cannot write the screenshot: %s\n", screenshotError.c_str());
        return finish(1);
    }
    return finish(0);
}
