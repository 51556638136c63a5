#pragma once
// What the program's hosts (the desktop's and the browser's) share: the game runtime made from the
// command line, and the summary line a run ends with.

#include <filesystem>
#include <string>

#include "app/GameRuntime.h"
#include "app/Options.h"

namespace rr {

/// The runtime of the program: the online services, the seed, screen, clock and network of the
/// options, the data folder, log and store given; the audio left for the host to open.
GameRuntimeDef programRuntimeDef(const Options& options, const std::filesystem::path& dataDir, Log& log,
                                 KeyValueStore& store);

/// What a host does when the game stops being shown (suspended true: the window lost focus, the
/// page was hidden): saves at once, as a phone may end a paused app unasked, and leaves the game
/// paused until a tap. Nothing when it is shown again.
void onHostSuspended(GameRuntime& rt, bool suspended);

/// {"frames":..,"stage":..,"gem":..,"stagesCleared":..,"runsFailed":..,"gemsCollected":..,"state":".."}
/// with the stage and gems the save file really holds; the log says when this session's differ.
std::string summaryLine(long long frames, const KeyValueStore& store, const RunStats& stats, Log& log);

} // namespace rr
