#pragma once
// The rampart command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr {

/// Build index of the engine demo scene (not part of the game's three scenes).
inline constexpr int kDemoScene = 100;

struct StoreSetting {
    std::string key;
    bool isInt = false;
    int intValue = 0;
    std::string stringValue;
};

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    bool autoplay = false;
    std::optional<int> stages;
    std::string inputFile;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string now;  ///< "yyyy-MM-dd HH:mm:ss", checked by the parser
    bool offline = false;
    int scene = 0;
    std::string dataDir;
    std::string screenshot;
    int width = 1080, height = 1920;
    bool sizeGiven = false;     ///< --size was given: the window opens at that many pixels too
    bool pacingReport = false;  ///< the window prints its frame pacing at exit
    std::vector<StoreSetting> sets;
    bool dumpStore = false;
    bool dumpLevel = false;
    bool debug = false;
    bool version = false;
    bool help = false;
    std::string traceSaves;  ///< file that gets a line for every save of the store
    std::string trace;       ///< file that gets a line for every frame of the game scene
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* helpText();

/// The browser page's options: its address, which the page turns into words, "?seed=3&offline"
/// into "--seed 3 --offline".
struct PageOptions {
    Options options;
    bool fixedStep = false;          ///< fixed 1/60 s steps of game time, however fast frames come
    int stepsPerFrame = 1;           ///< fixed steps per animation frame, 1 to 100
    std::vector<std::string> notes;  ///< each option left out and why, for the log
};

/// A shared link may carry anything: options the page does not know (what sites append, such as
/// fbclid or utm_source), options it has no use for and bad values are left out with a note, and
/// the game starts as without them. The page takes --autoplay, --stages, --seed, --scene,
/// --offline, --size, --fixed-step and --frame-steps; a developer build also --set, --debug,
/// --frames, --input and --now, which write the save, show developer tools or stop the page.
PageOptions parsePageOptions(const std::vector<std::string>& args, bool developerBuild);

} // namespace rr
