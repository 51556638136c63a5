/*
 * Applies the options to a launch in three steps: the seed, script and player first, then the open
 * store, then the engine. prepare() keeps a copy of the options and what it makes from them for
 * begin() and drive() to read, so it must run first, and later changes to the caller's options go
 * unnoticed.
 */
#include "app/ProgramSetup.h"

#include <chrono>
#include <cstdio>

#include "app/DemoScene.h"
#include "app/GameRuntime.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace rr {

std::uint64_t clockSeed() {
    // The clock's nanoseconds, mixed so that launches a moment apart get unrelated seeds.
    std::uint64_t z = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) +
                      0x9e3779b97f4a7c15ull;
    // Xor-shifts and multiplications by odd numbers can be undone modulo 2^64, so two different
    // clock readings never end in the same seed.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool ProgramSetup::prepare(Options& options, std::string& error) {
    if (!options.seedGiven) options.seed = clockSeed();
    // Copied after the seed is set, so begin() logs the one really used; seedGiven stays false to
    // show that it came from the clock.
    options_ = options;
    if (!options.inputFile.empty()) {
        std::string why;
        script_ = InputScript::load(options.inputFile, why);
        if (!script_) {
            error = "--input " + why;
            return false;
        }
    }
    if (options.autoplay) {
        AutoplaySettings settings;
        settings.stages = options.stages.value_or(0);
        player_.emplace(settings, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    }
    return true;
}

void ProgramSetup::begin(KeyValueStore& store, Log& log) const {
    if (!options_.seedGiven)
        log.write("HOST", "seed " + std::to_string(options_.seed) + " from the clock (--seed " +
                              std::to_string(options_.seed) + " plays this launch's draws again)");
    if (options_.sets.empty()) return;
    for (const StoreSetting& s : options_.sets) {
        if (s.isInt)
            store.setInt(s.key, s.intValue);
        else
            store.setString(s.key, s.stringValue);
    }
    store.save();
}

void ProgramSetup::drive(GameRuntime& rt, std::function<void()> first) {
    first_ = std::move(first);
    if (script_ || player_ || first_)
        rt.engine.setFrameStartHook([this, &engine = rt.engine] {
            if (first_) first_();
            if (script_) script_->apply(engine);
            if (player_) player_->frameStart(engine);
        });
    // Needed with or without a hook, and before options.scene is loaded, which may be this scene.
    registerDemoScene(rt.engine, kDemoScene);
}

} // namespace rr
