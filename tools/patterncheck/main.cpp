// patterncheck: proves that every authored obstacle pattern can be cleared. Each pattern's floor is
// played in the real game, headless, in the single-floor testing mode, and tap schedules are
// searched until one clears it. Prints, per group, how many patterns were proved and the share of
// random schedules on the search grid that clear (the lower, the harder), averaged over the group.
// Exit 0 when every pattern was proved, 1 when one was not, 2 on a bad command line or pattern file.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/level/ObstaclePatternFile.h"
#include "tools/patterncheck/FloorTrial.h"
#include "tools/patterncheck/PatternSearch.h"

namespace {

struct Args {
    std::string patterns;   // empty: the game's own content file
    bool quick = false;
    int group = -1;         // -1: every group
    int index = -1;         // -1: every pattern of the group
    int samples = -1;       // -1: the search's own number of random schedules
    bool verbose = false;
    bool help = false;
    std::string error;
};

const char* kUsage = R"(usage: patterncheck [options]
  --patterns FILE   the pattern file to check (default: the game's content/obstacle_patterns.json)
  --quick           a quick search on a coarser grid, without the difficulty figures
  --group G         only group G
  --index I         with --group: only pattern I of that group
  --samples N       random schedules per pattern for the difficulty figures (0: no figures)
  --verbose         one line per pattern with its trials, share and clearing taps
  --help            this text
Exit status: 0 every pattern proved (and, with figures for the whole file, difficulty rising with
the group), 1 some pattern has no clearing schedule or the difficulty does not rise, 2 bad input.
)";

bool wholeNumber(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return true;
}

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc && a.error.empty(); ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                a.error = arg + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (arg == "--patterns") {
            a.patterns = value();
            if (a.error.empty() && a.patterns.empty()) a.error = "--patterns needs a file";
        } else if (arg == "--quick") {
            a.quick = true;
        } else if (arg == "--group") {
            std::string v = value();
            if (a.error.empty() && !wholeNumber(v, a.group)) a.error = "--group needs a group number, got \"" + v + "\"";
        } else if (arg == "--index") {
            std::string v = value();
            if (a.error.empty() && !wholeNumber(v, a.index)) a.error = "--index needs a pattern number, got \"" + v + "\"";
        } else if (arg == "--samples") {
            std::string v = value();
            if (a.error.empty() && !wholeNumber(v, a.samples)) a.error = "--samples needs a number of schedules, got \"" + v + "\"";
        } else if (arg == "--verbose") {
            a.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else {
            a.error = "unknown option \"" + arg + "\" (see --help)";
        }
    }
    if (a.error.empty() && a.index >= 0 && a.group < 0) a.error = "--index needs --group";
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
        rank[i] = below + (equal + 1) / 2;  // ties share their mean rank
    }
    double mean = (static_cast<double>(n) + 1) / 2, sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i + 1) - mean, y = rank[i] - mean;
        sxy += x * y;
        sxx += x * x;
        syy += y * y;
    }
    return syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

std::string taps(const std::vector<int>& frames) {
    std::string s;
    for (int f : frames) {
        if (!s.empty()) s.push_back(' ');
        s.append(std::to_string(f));
    }
    return s.empty() ? "none" : s;
}

} // namespace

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
    if (args.index >= 0 && args.index >= static_cast<int>(load.groups[static_cast<std::size_t>(args.group)].ObstaclePatterns.size())) {
        std::fprintf(stderr, "patterncheck: group %d has no pattern %d\n", args.group, args.index);
        return 2;
    }
    std::vector<ObstaclePatternGroup> groups = load.groups;

    FloorTrials trials(std::move(load.groups));
    if (!trials.ready()) {
        std::fprintf(stderr, "patterncheck: %s\n", trials.error().c_str());
        return 2;
    }
    SearchSettings settings = args.quick ? SearchSettings::quick() : SearchSettings::full();
    if (args.samples >= 0) settings.shareSamples = args.samples;
    std::printf("patterncheck: %s, %s search\n", file.string().c_str(), args.quick ? "quick" : "full");
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    int proved = 0, total = 0;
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
            std::fflush(stdout);
        }
        proved += groupProved;
        total += groupTotal;
        if (settings.shareSamples == 0) {
            std::printf("group %d: %d of %d patterns proved (%d trials)\n", g, groupProved, groupTotal, groupTrials);
        } else {
            const double share = groupTotal ? shareSum / groupTotal : 0.0;
            std::printf("group %d: %d of %d patterns proved, clear share %.3f, difficulty %.3f (%d trials)\n", g, groupProved,
                        groupTotal, share, 1.0 - share, groupTrials);
            // Group 0 only serves the testing mode; from group 1 on each group should be harder.
            if (g > 1 && lastShare >= 0 && share > lastShare)
                std::printf("  note: group %d is easier than group %d\n", g, g - 1);
            if (g >= 1) {
                lastShare = share;
                groupShares.push_back(share);
            }
        }
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    bool rising = true;
    if (settings.shareSamples > 0 && args.group < 0 && groupShares.size() >= 3) {
        const double rho = rankCorrelationWithOrder(groupShares);
        // Shares fall as difficulty rises: a correlation near -1 is what the groups are meant to show.
        rising = rho <= -0.8;
        std::printf("difficulty %s with the group (rank correlation of share and group %.2f)\n",
                    rising ? "rises" : "does not rise", rho);
    }
    if (proved == total && rising) {
        std::printf("all %d patterns proved (%lld trials, %.1f s)\n", total, trials.trials(), seconds);
        return 0;
    }
    std::printf("%d of %d patterns proved (%lld trials, %.1f s)\n", proved, total, trials.trials(), seconds);
    return 1;
}
