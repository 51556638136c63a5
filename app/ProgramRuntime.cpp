/*
 * Fills a GameRuntimeDef from the parsed options before the runtime is made, and at the end turns
 * the saved progress and the run's statistics into one JSON line. The definition holds the log and
 * the store by pointer, so both must stay alive for as long as it is in use.
 */
#include "app/ProgramRuntime.h"

#include "engine/base/DateTime.h"
#include "game/names/Values.h"

namespace rr {

namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

GameRuntimeDef programRuntimeDef(const Options& opt, const std::filesystem::path& dataDir, Log& log,
                                 KeyValueStore& store) {
    GameRuntimeDef def = defaultGameRuntimeDef();
    def.dataDir = dataDir;
    def.log = &log;
    def.store = &store;
    // ProgramSetup::prepare must have run by now: without --seed, it is what replaces the default
    // seed of 1 in Options.
    def.seed = opt.seed;
    def.screenWidth = opt.width;
    def.screenHeight = opt.height;
    def.mutedAudio = false;  // the host opens it, once it knows whether the game is shown
    def.network = opt.offline ? NetworkAnswer::Unreachable : NetworkAnswer::AsConfigured;
    def.clockStart = opt.now.empty() ? std::nullopt : parseDateTime(opt.now);
    def.onlineServices = true;
    def.debug = opt.debug;
    def.adsPlayOut = opt.headless || opt.autoplay;
    return def;
}

std::string summaryLine(long long frames, const KeyValueStore& store, const RunStats& stats, Log& log) {
    const int stage = store.savedInt(Values::stage), gem = store.savedInt(Values::gem);
    // With Stage 5 in this session but 4 in the file, the log line names both numbers and the JSON
    // line says 4.
    if (store.unsavedChanges())
        log.write("STORE", "this session's progress was not all saved: it ended at Stage " +
                               std::to_string(store.getInt(Values::stage)) + " and Gem " +
                               std::to_string(store.getInt(Values::gem)) + "; the summary shows the saved " +
                               std::to_string(stage) + " and " + std::to_string(gem));
    return "{\"frames\":" + std::to_string(frames) + ",\"stage\":" + std::to_string(stage) +
           ",\"gem\":" + std::to_string(gem) +
           ",\"stagesCleared\":" + std::to_string(stats.stagesCleared) +
           ",\"runsFailed\":" + std::to_string(stats.runsFailed) +
           ",\"gemsCollected\":" + std::to_string(stats.gemsCollected) + ",\"state\":" + jsonString(stats.state) + "}";
}

} // namespace rr
