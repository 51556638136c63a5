// patterncheck: proves that every authored obstacle pattern can be cleared, and measures how hard it
// is for a person. Each pattern's floor is played in the real game, headless, in the single-floor
// testing mode: tap schedules are searched until one clears it, then a model player measures the
// tap windows, the warnings and the clear rates at three levels of timing noise (HumanModel.h).
// Exit 0 when every pattern was proved and keeps the limits a person needs, 1 when one does not,
// 2 on a bad command line or pattern file.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/ObstaclePatternFile.h"
#include "tools/patterncheck/DifficultyReport.h"
#include "tools/patterncheck/FloorTrial.h"
#include "tools/patterncheck/HumanModel.h"
#include "tools/patterncheck/OptionReader.h"
#include "tools/patterncheck/PatternRecords.h"
#include "tools/patterncheck/PatternSearch.h"
#include "tools/patterncheck/StageFigures.h"

namespace {

// The command line once parsed. Numbers use -1 for "not given", so that 0 remains a real choice,
// as in --samples 0 or --tries 0.
struct Args {
    std::string patterns;   // empty: the game's own content file
    bool quick = false;
    int group = -1;         // -1: every group
    int index = -1;         // -1: every pattern of the group
    int samples = -1;       // -1: the search's own number of random schedules
    int tries = -1;         // -1: the human model's own number of noisy tries
    std::string report;     // the Markdown page to write (with its plot beside it)
    int jobs = 1;           // worker processes measuring the patterns for people
    int worker = -1;        // this process is worker `worker` of `jobs` (started by --jobs)
    bool play = false;      // play one floor with the taps below and print the run
    std::vector<int> playTaps;
    rr::TrialBox box = rr::TrialBox::None;
    bool verbose = false;
    bool help = false;
    std::string error;
};

const char* kUsage = R"(usage: patterncheck [options]
  --patterns FILE   the pattern file to check (default: the game's content/obstacle_patterns.json)
  --quick           a quick search on a coarser grid; windows and warnings without clear rates
  --group G         only group G
  --index I         with --group: only pattern I of that group
  --samples N       random schedules per pattern for the share of clearing schedules (default 0)
  --tries N         noisy tries per pattern and noise level for the clear rates (default 200,
                    0 with --quick)
  --report FILE     write the tables as Markdown to FILE and the plot beside it (FILE's name
                    with .png); e.g. docs/difficulty.md
  --jobs N          measure the patterns for people in N processes at once (default 1)
  --verbose         one line per pattern with its trials, share and clearing taps
  --play "T1 T2 .." with --group and --index: play that floor with taps at these frames and print
                    the car's path and when each obstacle came out and into view
  --box KIND        with --play: none (default), start (boosted from the start) or road (a boost
                    box at the box spot)
  --help            this text
Exit status: 0 every pattern proved and within the limits (narrowest tap window, warnings, and
with clear rates for the whole file: stage 1, the rise from group to group, group 13), 1 some
pattern has no clearing schedule or a limit is broken, 2 bad input.
)";

// Does not exit by itself: a complaint ends up in the error field, which main turns into exit
// status 2. Because main looks at help first, --help works even beside a bad option.
Args parse(int argc, char** argv) {
    Args a;
    rr::OptionReader r(argc, argv);
    while (r.next()) {
        const std::string& arg = r.option();
        if (arg == "--patterns") {
            a.patterns = r.text("a file");
        } else if (arg == "--quick") {
            a.quick = true;
        } else if (arg == "--group") {
            a.group = r.number(0, 999999, "a group number");
        } else if (arg == "--index") {
            a.index = r.number(0, 999999, "a pattern number");
        } else if (arg == "--samples") {
            a.samples = r.number(0, 999999, "a number of schedules");
        } else if (arg == "--tries") {
            a.tries = r.number(0, 999999, "a number of tries");
        } else if (arg == "--report") {
            a.report = r.text("a file");
        } else if (arg == "--jobs") {
            a.jobs = r.number(1, 64, "a number of processes from 1 to 64");
        } else if (arg == "--worker") {
            // Fills in both numbers of the "K/N" form that measureInWorkers passes, since a worker
            // needs the total to work out its own share.
            r.worker(a.worker, a.jobs);
        } else if (arg == "--play") {
            a.play = true;
            // The taps arrive as one argument split at white space, so "30 44" gives taps in
            // frames 30 and 44.
            std::stringstream words(r.value());
            for (std::string word; words >> word;) {
                int t = 0;
                if (!rr::wholeNumber(word, t)) r.fail("--play needs frame numbers, got \"" + word + "\"");
                a.playTaps.push_back(t);
            }
        } else if (arg == "--box") {
            const std::string v = r.value();
            if (v == "none") a.box = rr::TrialBox::None;
            else if (v == "start") a.box = rr::TrialBox::BoostAtStart;
            else if (v == "road") a.box = rr::TrialBox::BoostOnRoad;
            else r.fail("--box needs none, start or road, got \"" + v + "\"");
        } else if (arg == "--verbose") {
            a.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else {
            r.fail("unknown option \"" + arg + "\" (see --help)");
        }
    }
    // The reader's own complaint takes precedence; the two checks on combinations run only if
    // there is none.
    a.error = r.error();
    if (a.error.empty() && a.index >= 0 && a.group < 0) a.error = "--index needs --group";
    // Testing the index alone is enough, because the line above has already refused an index
    // without a group.
    if (a.error.empty() && a.play && a.index < 0) a.error = "--play needs --group and --index";
    return a;
}

// Spearman's rank correlation between the values and their positions 0, 1, 2, ...
double rankCorrelationWithOrder(const std::vector<double>& values) {
    const std::size_t n = values.size();
    std::vector<double> rank(n);
    for (std::size_t i = 0; i < n; ++i) {
        double below = 0, equal = 0;
        for (double v : values) {
            if (v < values[i]) ++below;
            else if (v == values[i]) ++equal;
        }
        // For the values 0.9, 0.5, 0.5 the ranks are 3, 1.5 and 1.5: neither 0.5 has a value below
        // it, and the two share places 1 and 2.
        rank[i] = below + (equal + 1) / 2;  // ties share their mean rank
    }
    // Shared ranks keep the sum of all ranks, so the mean is (n + 1) / 2 with ties as well. In the
    // example above it is 2, the sums are -1.5, 2 and 1.5, and the result is about -0.87.
    double mean = (static_cast<double>(n) + 1) / 2, sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i + 1) - mean, y = rank[i] - mean;
        sxy += x * y;
        sxx += x * x;
        syy += y * y;
    }
    // With fewer than two values, or all of them equal, the ranks have no spread. The answer is
    // then 0 instead of a division by zero.
    return syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// Joins the frames with spaces, as in "30 44". A pattern cleared without a tap prints as "none",
// so the output line does not end in a blank.
std::string taps(const std::vector<int>& frames) {
    std::string s;
    for (int f : frames) {
        if (!s.empty()) s.push_back(' ');
        s.append(std::to_string(f));
    }
    return s.empty() ? "none" : s;
}

// Gives text such as "windows 41-47 52-55+14, warnings 30 28 (900 trials)", where +14 is the delay
// of a pair's second tap. The prefix changes when no clearing plan was found.
std::string windowsText(const rr::HumanFigures& h) {
    std::string s = h.planned ? "windows" : "not cleared after windows";
    // Appended piece by piece: a literal + a temporary string trips g++ 12's -Wrestrict.
    for (const rr::TapWindow& w : h.taps) {
        s.append(" ").append(std::to_string(w.first)).append("-").append(std::to_string(w.last));
        if (w.secondDelay > 0) s.append("+").append(std::to_string(w.secondDelay));
    }
    s += ", warnings";
    for (int w : h.warnings) s.append(" ").append(std::to_string(w));
    return s.append(" (").append(std::to_string(h.trials)).append(" trials)");
}

// Starts `jobs` copies of this program, each measuring every jobs-th pattern, and gathers their
// figures in group and pattern order.
std::vector<rr::PatternReport> measureInWorkers(const Args& args, int tries) {
    std::error_code ec;
    // The link Linux keeps to the running program, so the workers are this same binary whatever
    // the working directory or the name it was started by.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path file = args.patterns.empty() ? rr::obstaclePatternFile() : std::filesystem::path(args.patterns);
    std::vector<std::FILE*> pipes;
    for (int j = 0; j < args.jobs; ++j) {
        std::string cmd = "'";
        cmd.append(self.string()).append("' --patterns '").append(file.string()).append("' --tries ");
        // The number of tries is passed already settled, so --quick need not be handed on. The
        // group and index filters must be, because each worker deals out its share from the list
        // they produce.
        cmd.append(std::to_string(tries)).append(" --worker ").append(std::to_string(j)).append("/").append(std::to_string(args.jobs));
        if (args.group >= 0) cmd += " --group " + std::to_string(args.group);
        if (args.index >= 0) cmd += " --index " + std::to_string(args.index);
        if (args.verbose) cmd += " --verbose";
        // All workers are started before any is read, which is what lets them run side by side.
        // One that fails to start is left out here and shows up later as missing patterns in the
        // caller's count.
        if (std::FILE* p = ::popen(cmd.c_str(), "r")) pipes.push_back(p);
    }
    std::vector<rr::PatternReport> out;
    char buf[8192];
    // Reads the workers one after the other. A later one may pause on a full pipe until its turn,
    // which delays it but loses nothing.
    for (std::FILE* p : pipes) {
        while (std::fgets(buf, sizeof buf, p)) {
            const std::string line = buf;
            // Records and progress text share the worker's standard output. A line that parses as
            // a record is collected, and anything else is passed on to the terminal.
            if (auto r = rr::readRecord(line))
                out.push_back(std::move(*r));
            else
                std::fputs(buf, stdout);
        }
        ::pclose(p);
    }
    // Results arrive worker by worker, with three jobs as items 0, 3, 6 and then 1, 4, 7, so the
    // order of the file has to be restored.
    std::sort(out.begin(), out.end(), [](const rr::PatternReport& a, const rr::PatternReport& b) {
        return a.group != b.group ? a.group < b.group : a.index < b.index;
    });
    return out;
}

// The human model over the patterns the command line picked: the table, the report and the limits.
bool measureForPeople(rr::FloorTrials& trials, const std::vector<rr::ObstaclePatternGroup>& groups, const Args& args) {
    using namespace rr;
    const auto started = std::chrono::steady_clock::now();
    // The proof in main has already spent trials on the same object, so the count printed at the
    // end is the difference. Trials run in worker processes are not part of it.
    const long long before = trials.trials();
    HumanSettings plainSettings;
    // An explicit --tries wins, even with --quick; otherwise --quick means 0, and without either
    // the model's own default stays.
    plainSettings.samples = args.tries >= 0 ? args.tries : (args.quick ? 0 : plainSettings.samples);

    DifficultyTable table;
    table.groupCount = static_cast<int>(groups.size());
    // Rates count only when noisy tries were made over the whole file, because the limits that
    // compare groups need all of them.
    table.rates = plainSettings.samples > 0 && args.group < 0;
    // The work list, in group and pattern order. Every worker builds it from the same options, so
    // a position in it means the same pattern in each process.
    std::vector<std::pair<int, int>> items;
    for (int g = 0; g < table.groupCount; ++g) {
        if (args.group >= 0 && g != args.group) continue;
        const int count = static_cast<int>(groups[static_cast<std::size_t>(g)].ObstaclePatterns.size());
        for (int i = 0; i < count; ++i)
            if (args.index < 0 || i == args.index) items.emplace_back(g, i);
    }
    // Measures one pattern without a boost box and prints its progress. In a worker these lines go
    // into the pipe, and the flush lets the parent show them as they come.
    auto measureOne = [&](int g, int i) {
        PatternReport p;
        p.group = g;
        p.index = i;
        p.plain = measureHuman(trials, g, i, TrialBox::None, plainSettings);
        if (args.verbose) std::printf("  group %d pattern %d: %s\n", g, i, windowsText(p.plain).c_str());
        std::printf("  group %d pattern %d: measured, clear %.2f / %.2f / %.2f\n", g, i, p.plain.clearRate[0], p.plain.clearRate[1],
                    p.plain.clearRate[2]);
        std::fflush(stdout);
        return p;
    };

    if (args.worker >= 0) {
        // Deals the list out in turn: of 10 patterns and 4 jobs, worker 1 takes positions 1, 5 and
        // 9. Neighbouring patterns of a group are thus spread over the workers.
        for (std::size_t k = 0; k < items.size(); ++k)
            if (static_cast<int>(k % static_cast<std::size_t>(args.jobs)) == args.worker) {
                const std::string line = writeRecord(measureOne(items[k].first, items[k].second));
                std::fputs(line.c_str(), stdout);
                std::fflush(stdout);
            }
        // A worker sees only its share, so it judges no limits and reports success; the parent
        // checks the full table.
        return true;
    }
    if (args.jobs > 1) {
        table.patterns = measureInWorkers(args, plainSettings.samples);
    } else {
        for (const auto& [g, i] : items) table.patterns.push_back(measureOne(g, i));
    }
    // A worker that failed to start or died partway leaves gaps. Stopping here keeps an incomplete
    // table from being judged or written to the report.
    if (table.patterns.size() != items.size()) {
        std::fprintf(stderr, "patterncheck: the workers measured %zu of %zu patterns\n", table.patterns.size(), items.size());
        return false;
    }
    std::printf("\n%s", table.text().c_str());

    const DifficultyLimits limits;
    const std::vector<std::string> broken = table.broken(limits);
    for (const std::string& b : broken) std::printf("  limit: %s\n", b.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s (%lld trials, %.1f s)\n", broken.empty() ? "every pattern within the limits for people" : "some limits broken",
                trials.trials() - before, seconds);

    // The plot is written first, so if it fails the old page is still untouched. Its name follows
    // the page's: docs/difficulty.md goes with docs/difficulty.png.
    if (!args.report.empty()) {
        std::filesystem::path md = args.report;
        std::filesystem::path png = md;
        png.replace_extension(".png");
        std::string error;
        if (!writeRatePlot(table, png.string(), error)) {
            std::fprintf(stderr, "patterncheck: %s\n", error.c_str());
            return false;
        }
        // The old page must be read before it is opened for writing below, since that empties it.
        // Its end-to-end sections are not made here and would be lost; with no old page this stays
        // empty.
        std::string kept;
        if (std::FILE* old = std::fopen(md.string().c_str(), "r")) {
            char buf[8192];
            std::string text;
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, old)) > 0;) text.append(buf, n);
            std::fclose(old);
            kept = endToEndSections(text);
        }
        std::FILE* f = std::fopen(md.string().c_str(), "w");
        const std::string page = table.markdown(png.filename().string(), limits) + kept;
        if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size()) {
            std::fprintf(stderr, "patterncheck: cannot write %s\n", md.string().c_str());
            if (f) std::fclose(f);
            return false;
        }
        std::fclose(f);
        std::printf("wrote %s and %s\n", md.string().c_str(), png.string().c_str());
    }
    return broken.empty();
}

} // namespace

// Input is checked before the game is built, and each complaint gives status 2. After that there
// are three ways on: a worker measures its share, --play runs a single floor, and otherwise every
// chosen pattern is proved and then measured for people.
int main(int argc, char** argv) {
    using namespace rr;
    Args args = parse(argc, argv);
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.error.empty()) {
        std::fprintf(stderr, "patterncheck: %s\n", args.error.c_str());
        return 2;
    }

    const std::filesystem::path file = args.patterns.empty() ? obstaclePatternFile() : std::filesystem::path(args.patterns);
    ObstaclePatternLoad load = loadObstaclePatternFile(file);
    if (!load.ok()) {
        std::fprintf(stderr, "patterncheck: %s\n", load.error.c_str());
        return 2;
    }
    const int groupCount = static_cast<int>(load.groups.size());
    if (args.group >= groupCount) {
        std::fprintf(stderr, "patterncheck: there is no group %d (the file has 0 to %d)\n", args.group, groupCount - 1);
        return 2;
    }
    // The group is a valid position here: parse refuses an index without a group, and the check
    // above has ruled out a group past the end.
    if (args.index >= 0 && args.index >= static_cast<int>(load.groups[static_cast<std::size_t>(args.group)].ObstaclePatterns.size())) {
        std::fprintf(stderr, "patterncheck: group %d has no pattern %d\n", args.group, args.index);
        return 2;
    }
    // A copy, because the next statement moves the loaded groups into the trials, while the proof
    // loop and the human model still need the pattern counts.
    std::vector<ObstaclePatternGroup> groups = load.groups;

    FloorTrials trials(std::move(load.groups));
    if (!trials.ready()) {
        std::fprintf(stderr, "patterncheck: %s\n", trials.error().c_str());
        return 2;
    }
    // Comes before the proof, which the parent has already run, and before the heading is printed,
    // so the proof is not repeated in every worker.
    if (args.worker >= 0) return measureForPeople(trials, groups, args) ? 0 : 1;
    if (args.play) {
        const TrialResult r = trials.run(args.group, args.index, args.playTaps, 420, args.box);
        // Indexed by the value of the result's end, so these texts must stay in the order of that
        // enum.
        const char* ends[] = {"cleared", "crashed", "timed out"};
        std::printf("%s after %d frames", ends[static_cast<int>(r.end)], r.frames);
        if (r.crashObstacle >= 0) std::printf(", against obstacle %d", r.crashObstacle);
        std::printf("\n");
        // Prints every fifth frame: 0, 5, 10 and so on. The jump states are read at the same
        // position as the path, so the two lists must run parallel.
        for (std::size_t f = 0; f < r.path.size(); f += 5)
            std::printf("  frame %3zu: x %6.2f  y %6.2f  jump %d\n", f, r.path[f].x, r.path[f].y, static_cast<int>(r.jumps[f]));
        for (std::size_t i = 0; i < r.obstacles.size(); ++i)
            std::printf("  obstacle %zu at %.1f: out of the wall after frame %d, in view after frame %d, at the end at (%.2f, %.2f, %.2f)\n",
                        i, r.obstacles[i].posX, r.obstacles[i].outFrame, r.obstacles[i].seenFrame, r.obstacles[i].last.x,
                        r.obstacles[i].last.y, r.obstacles[i].last.z);
        return r.cleared() ? 0 : 1;
    }
    SearchSettings settings = args.quick ? SearchSettings::quick() : SearchSettings::full();
    // Overrides the number of samples from either preset; 0 turns the share of clearing schedules
    // off.
    if (args.samples >= 0) settings.shareSamples = args.samples;
    std::printf("patterncheck: %s, %s search\n", file.string().c_str(), args.quick ? "quick" : "full");
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    int proved = 0, total = 0;
    // Negative until a group from 1 on has been measured, so the first comparison is group 2 with
    // group 1. With --group there is no earlier group, and no note is printed.
    double lastShare = -1;
    std::vector<double> groupShares;  // groups 1 on, in order
    for (int g = 0; g < groupCount; ++g) {
        if (args.group >= 0 && g != args.group) continue;
        const auto& patterns = groups[static_cast<std::size_t>(g)].ObstaclePatterns;
        int groupProved = 0, groupTotal = 0, groupTrials = 0;
        double shareSum = 0;
        for (int i = 0; i < static_cast<int>(patterns.size()); ++i) {
            if (args.index >= 0 && i != args.index) continue;
            PatternProof p = provePattern(trials, g, i, settings);
            ++groupTotal;
            groupTrials += p.trials;
            if (p.proved) ++groupProved;
            // A negative share means that none was sampled, and adding it would pull the sum down.
            if (p.share > 0) shareSum += p.share;
            if (!p.proved) {
                std::printf("  group %d pattern %d: no clearing schedule found (%d trials%s)\n", g, i, p.trials,
                            p.budgetSpent ? ", search budget spent" : ", every branch tried");
            } else if (args.verbose) {
                if (p.share < 0)
                    std::printf("  group %d pattern %d: proved in %d trials, taps %s\n", g, i, p.trials, taps(p.taps).c_str());
                else
                    std::printf("  group %d pattern %d: proved in %d trials, clear share %.3f, taps %s\n", g, i, p.trials,
                                p.share, taps(p.taps).c_str());
            }
            // Pushes the results of each pattern out at once, so that progress shows during a long
            // search even when the output goes to a file or pipe.
            std::fflush(stdout);
        }
        proved += groupProved;
        total += groupTotal;
        if (settings.shareSamples == 0) {
            std::printf("group %d: %d of %d patterns proved (%d trials)\n", g, groupProved, groupTotal, groupTrials);
        } else {
            // Patterns without a share still count in the divisor: 0.2, 0.1 and one unproved
            // pattern give 0.3 / 3 = 0.1, and so a difficulty of 0.9. The test avoids dividing by
            // zero for an empty group.
            const double share = groupTotal ? shareSum / groupTotal : 0.0;
            std::printf("group %d: %d of %d patterns proved, clear share %.3f, difficulty %.3f (%d trials)\n", g, groupProved,
                        groupTotal, share, 1.0 - share, groupTrials);
            // Group 0 only serves the testing mode; from group 1 on each group should be harder.
            if (g > 1 && lastShare >= 0 && share > lastShare)
                std::printf("  note: group %d is easier than group %d\n", g, g - 1);
            if (g >= 1) {
                // Group 0 is kept out of both values, so it affects neither the note above nor the
                // rank correlation below.
                lastShare = share;
                groupShares.push_back(share);
            }
        }
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Stays true when the rise is not tested, so a run on one group or without samples cannot fail
    // for it.
    bool rising = true;
    // Two groups would give exactly 1 or -1 unless they tied, which says nothing about a trend, so
    // at least three are needed.
    if (settings.shareSamples > 0 && args.group < 0 && groupShares.size() >= 3) {
        const double rho = rankCorrelationWithOrder(groupShares);
        // Shares fall as difficulty rises: a correlation near -1 is what the groups are meant to show.
        rising = rho <= -0.8;
        std::printf("difficulty %s with the group (rank correlation of share and group %.2f)\n",
                    rising ? "rises" : "does not rise", rho);
    }
    if (proved == total && rising)
        std::printf("all %d patterns proved (%lld trials, %.1f s)\n", total, trials.trials(), seconds);
    else
        std::printf("%d of %d patterns proved (%lld trials, %.1f s)\n", proved, total, trials.trials(), seconds);
    std::fflush(stdout);

    // Kept in a variable of its own so that it runs even when the proof failed. Inside the
    // condition below it would be skipped, and with it the tables and the report.
    const bool humanOk = measureForPeople(trials, groups, args);
    return proved == total && rising && humanOk ? 0 : 1;
}
