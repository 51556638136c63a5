#pragma once
// What both programs, the desktop's and the browser's, do with their options around making the
// runtime, in this order:
//
//     ProgramSetup setup;
//     if (!setup.prepare(options, error)) ...   // the launch seed, --input
//     setup.begin(store, log);                   // --set
//     GameRuntime rt(programRuntimeDef(options, dataDir, log, store));
//     setup.drive(rt);                           // the input script and the built-in player
//     rt.engine.loadSceneNow(options.scene);

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/InputScript.h"
#include "app/Options.h"
#include "game/flow/Autoplay.h"

namespace rr {

class GameRuntime;
class KeyValueStore;
class Log;

/// A seed for a launch without --seed, from the clock, so that launches differ.
std::uint64_t clockSeed();

class ProgramSetup {
public:
    /// Gives the options their launch seed (--seed, else clockSeed()) and loads --input; false with
    /// the reason when the script cannot be read.
    bool prepare(Options& options, std::string& error);
    /// Says in the log which seed a launch without --seed plays, then stores the keys of --set and
    /// saves them.
    void begin(KeyValueStore& store, Log& log) const;
    /// Feeds the input script and the built-in player at every frame start, after `first` (a
    /// tracer's look at the frame that has just ended) when given, and registers the engine's demo
    /// scene. The setup must outlive the runtime's frames.
    void drive(GameRuntime& rt, std::function<void()> first = {});

private:
    Options options_;
    std::optional<InputScript> script_;
    std::optional<Autoplay> player_;
    std::function<void()> first_;
};

} // namespace rr
