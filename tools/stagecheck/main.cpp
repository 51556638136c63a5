// stagecheck: how often a person clears whole stages of the real game (tools/patterncheck/StagePlay.h):
// for each stage and timing noise, many tries, each on its own seed and so its own draw of patterns
// and boxes, played closed loop from tap to play. Prints each stage's clear rate with its 95 %
// interval, the windows and warnings met, and the limits a person needs; --report writes the
// figures into the difficulty page beside the per-floor ones.
// Exit 0 when the limits hold, 1 when one does not, 2 on a bad command line.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "tools/patterncheck/OptionReader.h"
#include "tools/patterncheck/StageFigures.h"
#include "tools/patterncheck/StagePlay.h"

namespace {

// Measures clear rates by running the same program in two roles. The parent starts one or more
// copies of itself as workers through pipes, gathers the try lines they print, and turns them into
// figures, limits and an exit status. A worker is told its share by --worker, plays its cells and
// prints a line after each, without judging anything. Both roles build the same cell list from the
// same options, so no plan has to be passed between them. With --from, the lines come from a file
// and no worker starts.
struct Args {
    std::vector<int> stages = {1, 2, 3, 6, 11, 51, 101, 211};
    std::vector<double> noises = {2, 4, 6};
    int tries = 100;
    int jobs = 1;
    int worker = -1;
    std::string report;
    std::string from;  // try lines of an earlier --verbose run instead of playing
    bool verbose = false;
    bool boxes = true;
    bool help = false;
    std::string error;
};

const char* kUsage = R"(usage: stagecheck [options]
  --stages LIST   stages as their labels show them, comma-separated (default 1,2,3,6,11,51,101,211;
                  stage 1 is the first, saved as 0)
  --noise LIST    timing noise of the player, frames (standard deviation), comma-separated
                  (default 2,4,6; 0 taps at the windows' centres)
  --tries N       tries per stage and noise, each on its own seed 1..N (default 100)
  --jobs N        play in N processes at once, 1 to 4 (default 1)
  --report FILE   write the end-to-end section of FILE (docs/difficulty.md) from these figures
  --no-boxes      take the stage's boost and slow boxes away (to see what they do)
  --verbose       one line per try ("try STAGE NOISE CLEARED ..."), which --from reads back
  --from FILE     the figures from the try lines of an earlier --verbose run, without playing
  --help          this text
Exit status: 0 the limits hold, 1 one does not, 2 bad command line.
)";

// Turns the command line into Args, leaving the defaults for options not given. A bad value does
// not stop the program here: the reader holds the message, which is copied into error at the end
// for main to act on.
Args parse(int argc, char** argv) {
    Args a;
    rr::OptionReader r(argc, argv);
    while (r.next()) {
        const std::string& arg = r.option();
        if (arg == "--stages") {
            a.stages = r.numbers(1, "stage numbers from 1");
        } else if (arg == "--noise") {
            const std::vector<int> n = r.numbers(0, "whole numbers of frames");
            a.noises.assign(n.begin(), n.end());
        } else if (arg == "--tries") {
            a.tries = r.number(1, 999999, "a number from 1");
        } else if (arg == "--jobs") {
            a.jobs = r.number(1, 4, "a number of processes from 1 to 4");
        } else if (arg == "--worker") {
            // Fills both fields from one value such as "2/4", the form main builds for its
            // workers, which is why they are not given --jobs.
            r.worker(a.worker, a.jobs);
        } else if (arg == "--report") {
            a.report = r.text("a file");
        } else if (arg == "--no-boxes") {
            a.boxes = false;
        } else if (arg == "--from") {
            a.from = r.text("a file");
        } else if (arg == "--verbose") {
            a.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else {
            r.fail("unknown option \"" + arg + "\" (see --help)");
        }
    }
    a.error = r.error();
    return a;
}

// Maps a stage label to the number the save holds: label 1 gives 0, while 2 and above stay as they
// are, so 11 gives 11.
int savedStageOf(int shown) { return shown <= 1 ? 0 : shown; }

// Builds the comma-separated form that --stages reads, so {1, 2, 11} becomes "1,2,11".
std::string joined(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s.append(s.empty() ? "" : ",").append(std::to_string(x));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    using namespace rr;
    const Args args = parse(argc, argv);
    // Help is looked at before the error, so when both are set the usage is printed and the exit
    // status is 0.
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.error.empty()) {
        std::fprintf(stderr, "stagecheck: %s\n", args.error.c_str());
        return 2;
    }
    // The cells in a fixed order; worker j plays every jobs-th try.
    struct Cell {
        // The label as shown, not the saved number; it is converted only for the play call, so try
        // lines and figures are keyed by label.
        int stage;
        double noise;
        int seed;
    };
    std::vector<Cell> cells;
    // The defaults give 8 stages x 3 noises x 100 tries = 2400 cells. The nesting order must be
    // the same in every worker, since a cell is shared out by its index alone.
    for (int stage : args.stages)
        for (double noise : args.noises)
            for (int t = 1; t <= args.tries; ++t) cells.push_back({stage, noise, t});

    const auto started = std::chrono::steady_clock::now();
    if (args.worker >= 0) {
        StagePlaySettings settings;
        settings.boxes = args.boxes;
        StagePlayer player;
        if (!player.ready()) {
            std::fprintf(stderr, "stagecheck: %s\n", player.error().c_str());
            return 2;
        }
        // Worker 1 of 4 plays cells 1, 5, 9 and so on. The strides of all workers together cover
        // each cell exactly once, and each worker gets a mix of stages and noises.
        for (std::size_t k = static_cast<std::size_t>(args.worker); k < cells.size(); k += static_cast<std::size_t>(args.jobs)) {
            const StageTry t = player.play(savedStageOf(cells[k].stage), static_cast<std::uint64_t>(cells[k].seed), cells[k].noise, settings);
            std::string line = writeTry(cells[k].stage, cells[k].noise, t);
            std::fputs(line.c_str(), stdout);
            // Output to a pipe is buffered in blocks, so without the flush the parent would see
            // tries late and in bursts.
            std::fflush(stdout);
        }
        return 0;
    }

    StageFigures figures;
    std::size_t expected = cells.size();
    if (!args.from.empty()) {
        std::ifstream in(args.from);
        if (!in) {
            std::fprintf(stderr, "stagecheck: cannot read %s\n", args.from.c_str());
            return 2;
        }
        for (std::string line; std::getline(in, line);) {
            int stage = 0;
            double noise = 0;
            StageTry t;
            if (readTry(line, stage, noise, t)) figures.add(stage, noise, t);
        }
        // A file has no planned count to compare with, so the lines that could be read become the
        // expectation; a file without any still ends in the error below, as the count is 0.
        expected = figures.tries();
    }
    std::error_code ec;
    // Resolved here because inside the shell that popen starts, /proc/self/exe would name the
    // shell.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::FILE*> pipes;
    for (int j = 0; j < args.jobs && args.from.empty(); ++j) {
        std::string noise;
        // The cast loses nothing: the noises are whole numbers, both in the defaults and as
        // --noise reads them.
        for (double n : args.noises) noise.append(noise.empty() ? "" : ",").append(std::to_string(static_cast<int>(n)));
        // Appended piece by piece: a literal + a temporary string trips g++ 12's -Wrestrict.
        std::string cmd = "'";
        // The quotes keep a path with spaces together as one word for the shell.
        cmd.append(self.string()).append("' --stages ").append(joined(args.stages)).append(" --noise ").append(noise);
        cmd.append(" --tries ").append(std::to_string(args.tries)).append(" --worker ").append(std::to_string(j));
        cmd.append("/").append(std::to_string(args.jobs)).append(args.boxes ? "" : " --no-boxes");
        if (std::FILE* p = ::popen(cmd.c_str(), "r")) pipes.push_back(p);
    }
    // Every worker is read as its lines come, so none waits on a full pipe.
    std::vector<pollfd> fds;
    // One unfinished line per worker, at the same index as its pipe and its poll entry.
    std::vector<std::string> pending(pipes.size());
    for (std::FILE* p : pipes) fds.push_back({::fileno(p), POLLIN, 0});
    // Handles one complete line from a worker. Try lines go into the figures and are echoed only
    // with --verbose; anything else is passed through so that it stays visible.
    auto take = [&](const std::string& line) {
        int stage = 0;
        double noise = 0;
        StageTry t;
        if (readTry(line, stage, noise, t)) {
            if (args.verbose) std::fputs(line.c_str(), stdout);
            figures.add(stage, noise, t);
        } else {
            std::fputs(line.c_str(), stdout);
        }
        std::fflush(stdout);
    };
    char buf[1 << 16];
    // Counts the pipes that have not yet ended; with --from there are none and the loop is
    // skipped.
    for (std::size_t open = fds.size(); open > 0;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hang-up counts as readable too, because data may still be waiting in the pipe and
            // the end shows only when read returns 0.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            // Reads the descriptor directly, past the FILE's own buffer, so stdio reads must not
            // be mixed in on these pipes.
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                // poll ignores negative descriptors, so a finished pipe stops waking the loop
                // while the indexes stay aligned. The descriptor itself is closed later by pclose.
                fds[i].fd = -1;
                --open;
                continue;
            }
            pending[i].append(buf, static_cast<std::size_t>(n));
            // A read can end in the middle of a line or hold several. Complete lines are taken off
            // the front, and the rest waits for the next read.
            for (std::size_t nl; (nl = pending[i].find('\n')) != std::string::npos;) {
                take(pending[i].substr(0, nl + 1));
                pending[i].erase(0, nl + 1);
            }
        }
    }
    // Also waits for each worker to exit. The statuses are not used; a worker that failed early
    // shows up as missing tries in the count that follows.
    for (std::FILE* p : pipes) ::pclose(p);
    // Rates from part of the tries would be misleading, so a shortfall ends the run before any
    // figures are printed or written.
    if (figures.tries() != expected || expected == 0) {
        std::fprintf(stderr, "stagecheck: the workers played %zu of %zu tries\n", figures.tries(), expected);
        return 1;
    }
    std::fputs(figures.text().c_str(), stdout);
    const std::vector<std::string> broken = figures.broken();
    for (const std::string& b : broken) std::printf("  limit: %s\n", b.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s (%zu tries, %.0f s)\n", broken.empty() ? "every limit holds end to end" : "some limits broken end to end",
                figures.tries(), seconds);
    if (!args.report.empty()) {
        std::string error;
        // The box setting is the one on this command line, also when the tries came from --from. A
        // failed write returns 2 whether or not the limits held.
        if (!figures.writeInto(args.report, args.boxes, error)) {
            std::fprintf(stderr, "stagecheck: %s\n", error.c_str());
            return 2;
        }
        std::printf("wrote the end-to-end figures into %s\n", args.report.c_str());
    }
    return broken.empty() ? 0 : 1;
}
