/*
 * Turns command line words, or the words a browser page makes of its address, into an Options
 * value. Both parsers go through applyOption, which handles one option, moves the caller's index
 * onto the value it used and reports trouble by filling an error string. They differ in what an
 * error means: parseOptions stops at the first and hands it back, while parsePageOptions tries an
 * option on a copy, drops the copy when something is wrong and carries on with a note. The check
 * that --stages has --autoplay waits for the last word, as either may come first.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <initializer_list>
#include <string_view>

#include "engine/base/DateTime.h"
#include "game/shop/SavedRanges.h"

namespace rr {

namespace {

// A run's clock advances from --now; a year of margin keeps every time it writes readable.
const DateTime kLatestStart = DateTime::fromParts(9999, 1, 1);

// Succeeds only when the whole text is one number in T's range: from_chars skips no spaces, takes
// no plus sign, and no minus for an unsigned T. On "12x" it returns false although out already
// holds 12, so out must not be relied on after a failure.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && p == end;
}

/// An optional minus and decimal digits only, however many.
bool looksLikeWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

StoreSetting parseSetting(const std::string& text, std::string& error) {
    StoreSetting s;
    auto eq = text.find('=');
    // Only the first '=' splits, so "a=b=c" gives the key "a" and the value "b=c". An empty value
    // gets past this check, an empty key does not.
    if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE, got \"" + text + "\"";
        return s;
    }
    s.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    long long n = 0;
    // Too many digits for a long long make parseNumber fail, and the value would then pass for a
    // string. looksLikeWholeNumber catches this case and n becomes LLONG_MAX, which is nonzero, so
    // the branch is taken and the range check refuses it. So 99999999999999999999 ends in the same
    // error as 3000000000, which does fit a long long.
    if (parseNumber(value, n) || (looksLikeWholeNumber(value) && (n = LLONG_MAX))) {
        if (n < INT_MIN || n > INT_MAX) {
            error = "--set " + s.key + " needs a whole number from " + std::to_string(INT_MIN) + " to " +
                    std::to_string(INT_MAX) + ", got \"" + value + "\"";
            return s;
        }
        s.isInt = true;
        s.intValue = static_cast<int>(n);
    } else if (isSavedNumberKey(s.key)) {
        error = "--set " + s.key + " needs a whole number, got \"" + value + "\"";
    } else {
        s.stringValue = value;
    }
    return s;
}

} // namespace

// The numbers quoted here are plain text, not taken from the code: the 600 frames, the hour and
// the two minutes a stage are constants in main.cpp, and 1080x1920 is the default in Options.
// Change them in both places.
const char* helpText() {
    return R"(rampart - a car climbs a tower; tap to jump, tap again in the air to jump twice.

usage: rampart [options]
  --headless            no window; renders only when --screenshot asks for it
                        (without --frames a headless run stops after 600 frames, or with
                        --autoplay at --stages or after an hour of game time, two minutes
                        a stage when --stages asks for more)
  --frames N            stop after N frames
  --autoplay            a built-in player plays: taps to start, jumps, claims, restarts;
                        it prints a line at the end of every run
  --stages N            with --autoplay: stop once N stages have been cleared
  --input FILE          scripted input: lines "FRAME tap [X Y]", "FRAME press PATH", "FRAME key back"
  --seed N              seed of the random source (default: one from the clock, so that
                        launches differ; the log says which)
  --now "yyyy-MM-dd HH:mm:ss"
                        start the local clock at this time; it then advances with game time
  --offline             the network is reported unreachable
  --scene N             first scene by build index: 0 loading (default), 1 game, 2 shop;
                        demo: a small scene that shows the engine's pieces together
  --data-dir DIR        where the save, the log and the analytics live
                        (default $RAMPART_DATA_DIR, else $XDG_DATA_HOME/rampart, else ~/.local/share/rampart;
                        runs of --autoplay and --dump-level without it use a fresh folder of
                        their own, removed at exit, and leave the player's save alone)
  --screenshot FILE     write the last frame as PNG (offscreen when headless; in a window, the
                        window's last picture when it closes)
  --size WxH            render size (default 1080x1920); in a window, the window's size
                        in pixels too (default 540x960)
  --pacing-report       in a window: print the frame-time median, 95th and 99th percentiles
                        and the frames that missed their slot at exit
  --set KEY=VALUE       store a key in the save before starting: the player's own save unless
                        --data-dir (or --autoplay, --dump-level) says otherwise. An integer when
                        VALUE is one, else a string; a key the game counts in (Stage, Gem, ...)
                        takes integers only. Repeatable
  --dump-store          print every saved key as one JSON object and exit
  --dump-level          print the floors of the stage that the saved data selects as one JSON line and exit
  --debug               show the debug panel of the game scene and the shop's debug buttons
  --trace-saves FILE    append a line to FILE (a regular file) for every save of the store: the
                        values about to be committed, then whether they were (for crash tests);
                        a line that cannot be written makes the run exit with 1
  --trace FILE          write one JSON line per frame to FILE: run state, the car's place and
                        speed, taps, jumps and the obstacles out of the wall (docs/difficulty.md)
  --version             print the version and exit
  --help                print this text and exit (also -h)
)";
}

namespace {

// The option at args[i] (and its value, which i then moves onto) into o; error says what is wrong.
void applyOption(const std::vector<std::string>& args, std::size_t& i, Options& o, std::string& error) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like and moves i onto it; at the end of the list i
    // stays put and error is set. In "--frames --headless" the second word is therefore read as
    // the value and refused as a number.
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    // A path that starts with "--" is an option whose path was left out, as in "--data-dir --headless".
    auto path = [&](std::string& out, const char* what) {
        if (!value(out)) return false;
        // An empty path is refused because an empty string in Options stands for "not given", so
        // the option would silently count for nothing. Only two leading dashes are refused: "-x"
        // passes, and a file really named "--x" can be given as "./--x".
        if (out.empty() || out.rfind("--", 0) == 0) {
            error = a + " needs " + what + (out.empty() ? std::string() : ", got the option \"" + out + "\"");
            return false;
        }
        return true;
    };
    std::string v;
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--frames") {
        long long n = 0;
        if (value(v) && (!parseNumber(v, n) || n < 0)) error = "--frames needs a whole number of 0 or more, got \"" + v + "\"";
        // Assigned even when the value was bad, so the options must not be used once error is set;
        // parseOptions passes the error on and parsePageOptions throws its copy away.
        o.frames = n;
    } else if (a == "--autoplay") {
        o.autoplay = true;
    } else if (a == "--stages") {
        int n = 0;
        if (value(v) && (!parseNumber(v, n) || n < 1)) error = "--stages needs a whole number of 1 or more, got \"" + v + "\"";
        o.stages = n;
    } else if (a == "--input") {
        if (path(v, "a file name")) o.inputFile = v;
    } else if (a == "--seed") {
        if (value(v) && !parseNumber(v, o.seed)) error = "--seed needs a whole number of 0 or more, got \"" + v + "\"";
        o.seedGiven = true;
    } else if (a == "--now") {
        std::string why;
        if (value(v)) {
            // Parsed here only to check it: Options keeps the text, and programRuntimeDef parses
            // it again for the clock. The bound is exclusive, so kLatestStart itself is refused.
            const std::optional<DateTime> start = parseDateTime(v, &why);
            if (!start)
                error = "--now needs a date and time like \"2026-12-23 09:30:00\", got \"" + v + "\": " + why;
            else if (*start >= kLatestStart)
                error = "--now needs a time before " + kLatestStart.format() + ", got \"" + v +
                          "\": the times the game saves during a run must stay within year 9999";
            o.now = v;
        }
    } else if (a == "--offline") {
        o.offline = true;
    } else if (a == "--scene") {
        if (value(v)) {
            // The word is compared before a number is read, and kDemoScene lies outside 0 to 2, so
            // "--scene 100" is refused and the demo is reached by name only.
            if (v == "demo")
                o.scene = kDemoScene;
            else if (!parseNumber(v, o.scene) || o.scene < 0 || o.scene > 2)
                error = "--scene needs 0 (loading), 1 (game), 2 (shop) or demo, got \"" + v + "\"";
        }
    } else if (a == "--data-dir") {
        if (path(v, "a directory")) o.dataDir = v;
    } else if (a == "--screenshot") {
        if (path(v, "a file name")) o.screenshot = v;
    } else if (a == "--size") {
        if (value(v)) {
            // Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "1080x" leaves an
            // empty height and "100x200x3" a height of "200x3", both of which parseNumber refuses.
            // The limits are inclusive, so 16x16 and 8192x8192 pass.
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192)
                error = "--size needs WIDTHxHEIGHT between 16 and 8192, got \"" + v + "\"";
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        }
    } else if (a == "--set") {
        if (value(v)) o.sets.push_back(parseSetting(v, error));
    } else if (a == "--dump-store") {
        o.dumpStore = true;
    } else if (a == "--dump-level") {
        o.dumpLevel = true;
    } else if (a == "--debug") {
        o.debug = true;
    } else if (a == "--pacing-report") {
        o.pacingReport = true;
    } else if (a == "--trace-saves") {
        if (path(v, "a file name")) o.traceSaves = v;
    } else if (a == "--trace") {
        if (path(v, "a file name")) o.trace = v;
    } else if (a == "--version") {
        o.version = true;
    } else if (a == "--help" || a == "-h") {
        o.help = true;
    } else {
        error = "unknown option \"" + a + "\" (see --help)";
    }
}

const char* const kStagesNeedAutoplay = "--stages only makes sense with --autoplay";

} // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) applyOption(args, i, r.options, r.error);
    if (r.error.empty() && r.options.stages && !r.options.autoplay) r.error = kStagesNeedAutoplay;
    return r;
}

namespace {

bool isOneOf(const std::string& word, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (word == n) return true;
    return false;
}

} // namespace

PageOptions parsePageOptions(const std::vector<std::string>& args, bool developerBuild) {
    PageOptions page;
    // Words are gathered until one starts with "--", so "-5" stays with the option before it. A
    // stray word at the very front becomes a name itself and ends up with the note for an unknown
    // option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // One option and the words after it up to the next option: its value, if it takes one.
        std::vector<std::string> words = {args[i]};
        while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) words.push_back(args[++i]);
        const std::string& name = words.front();
        auto leaveOut = [&](const std::string& why) { page.notes.push_back("left out " + name + ": " + why); };
        if (name == "--fixed-step") {
            page.fixedStep = true;
        } else if (name == "--frame-steps") {
            int n = 0;
            if (words.size() == 2 && parseNumber(words[1], n) && n >= 1 && n <= 100)
                page.stepsPerFrame = n;
            else
                leaveOut("it takes 1 to 100");
        } else if (isOneOf(name, {"--autoplay", "--stages", "--seed", "--scene", "--offline", "--size"}) ||
                   (developerBuild && isOneOf(name, {"--set", "--debug", "--frames", "--input", "--now"}))) {
            // applyOption may write a field and still report an error: "--stages 0" leaves
            // tried.stages at 0. The copy keeps page.options as it was, with the values accepted
            // earlier.
            Options tried = page.options;
            std::string error;
            // Ends on the last word used, 0 for a switch and 1 for an option with a value; words
            // beyond it are too many. "--offline 1" leaves it at 0 with two words, "--seed 3 4" at
            // 1 with three, and each gets its own note.
            std::size_t at = 0;
            applyOption(words, at, tried, error);
            if (!error.empty())
                leaveOut(error);
            else if (at + 1 < words.size())
                leaveOut(at == 0 ? "it takes no value" : "it takes one value");
            else
                page.options = tried;
        } else if (isOneOf(name, {"--set", "--debug", "--frames", "--input", "--now"})) {
            leaveOut("only a developer build of the page takes it");
        } else {
            leaveOut("the page has no such option");
        }
    }
    // A lone --stages is dropped with a note where parseOptions would fail, and the other options
    // stay in force.
    if (page.options.stages && !page.options.autoplay) {
        page.notes.push_back(std::string("left out --stages: ") + kStagesNeedAutoplay);
        page.options.stages.reset();
    }
    return page;
}

} // namespace rr
