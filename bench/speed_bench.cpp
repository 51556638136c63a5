// The game's speed beside its floors, every figure printed as a ratio to a floor measured in the
// same run (docs/performance.md):
//   - headless Playing frames at stage 1, a normal stage near the end and bonus stage 210, over
//     whole runs (every floor the built-in player reaches), beside Bullet's step in the same frames;
//   - rendered Playing frames (real font, interface and scenery) at those stages, offscreen at
//     1080 x 1920 on 2, 4 and 15 llvmpipe threads (and 540 x 960 on 2), each beside the hard
//     floor (one draw of a picture-covering grid of as many triangles, lit per vertex), a raw-GL
//     floor that draws the same triangles in one call with one naive lit shader, and a frame that
//     only clears; one child process per thread count (LP_NUM_THREADS);
//   - heap allocations in steady rendered frames: ours (operator new) and the process's mallocs;
//   - the window (SDL's offscreen video driver): the game's frame work at 1080 x 1920 on 4
//     threads beside a bare SDL2 window drawing the grid straight into its framebuffer, and the
//     longest frame after the first (the game scene's build and the stage's start included)
//     beside a steady frame;
//   - start-up of the real binary to its first frame, headless beside a bare SDL2 + EGL program
//     and in a window beside a bare SDL2 window.
//
//   speed_bench [--rounds N] [--frames N] [--only headless|rendered|window|startup]
// With SPEED_BENCH_SHOTS=DIR the rendered runs write each stage's real and floor pictures there;
// with SPEED_BENCH_GAME=PROGRAM the window and start-up figures run that build of the game.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/GridFloor.h"
#include "bench/support/HeapCount.h"
#include "bench/support/LitTrianglesFloor.h"
#include "bench/support/SceneTriangles.h"
#include "bench/support/StageRun.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SpawnGame.h"

namespace rr::bench {
namespace {

constexpr double kSixtyHertzSeconds = 1.0 / 60.0;
constexpr int kBonusStage = 210;

struct Settings {
    int rounds = 3;
    int frames = 20;  ///< rendered frames a round; headless rounds take 20 times as many
    std::string only;
    int childWidth = 0, childHeight = 0;  ///< a rendered child's picture size
    std::string self;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

/// Stage 1, the last normal stage of the table and bonus stage 210 (or the last bonus stage).
std::vector<int> stagesOf(StageRun& run) {
    int last = run.lastStage();
    int normal = last;
    while (normal > 1 && normal % 5 == 0) --normal;
    int bonus = std::min(kBonusStage, last - last % 5);
    return {1, normal, bonus};
}

void headless(const Settings& s) {
    StageRun run;
    if (!run.start()) {
        std::printf("headless: the game scene has no controller\n");
        return;
    }
    std::printf("\nHeadless Playing frame (%d rounds of a whole run a stage, every floor reached; Bullet = its "
                "ticks in the same frames)\n",
                s.rounds);
    std::printf("  %-6s %10s %10s %14s %10s %8s\n", "stage", "frame us", "Bullet us", "frame/Bullet", "% of 60Hz",
                "frames");
    double stageOne = 0, bonus = 0;
    const std::vector<int> stages = stagesOf(run);
    for (int stage : stages) {
        run.playStage(stage);
        std::vector<double> frame, bullet, ratio;
        int framesTimed = 0;
        for (int r = 0; r < s.rounds; ++r) {
            int n = 0;
            const StageRun::Timing t = run.timeWholeRuns(1, n);
            framesTimed += n;
            frame.push_back(t.frameSeconds);
            bullet.push_back(t.bulletSeconds);
            ratio.push_back(t.bulletSeconds > 0 ? t.frameSeconds / t.bulletSeconds : 0);
        }
        const double f = median(frame);
        if (stage == stages.front()) stageOne = f;
        if (stage == stages.back()) bonus = f;
        std::printf("  %-6d %10.1f %10.1f %13.2fx %9.2f%% %8d\n", stage, f * 1e6, median(bullet) * 1e6, median(ratio),
                    100.0 * f / kSixtyHertzSeconds, framesTimed);
    }
    std::printf("  bonus %d / stage 1, headless: %.2fx\n", stages.back(), stageOne > 0 ? bonus / stageOne : 0);
}

/// A rendered child: one thread count (set by the parent), one picture size.
int rendered(const Settings& s) {
    const int w = s.childWidth, h = s.childHeight;
    const char* threads = std::getenv("LP_NUM_THREADS");
    StageRun run;
    std::string error;
    if (!run.start() || !run.drawOffscreen(w, h, error)) {
        std::printf("rendered %dx%d: %s\n", w, h, error.empty() ? "the game scene has no controller" : error.c_str());
        return 1;
    }
    OffscreenContext floorGl;
    LitTrianglesFloor floor;
    GridFloor grid;
    if (!floorGl.create(w, h, error) || !floor.init(error) || !grid.init(error)) {
        std::printf("rendered %dx%d: the floor has no context: %s\n", w, h, error.c_str());
        return 1;
    }
    std::uint8_t pixel[4];
    // One frame more than timed: the first after a switch of context warms the driver's caches.
    const auto timeFloor = [&](const auto& drawFrame, int n) {
        floorGl.bind();
        Clock::time_point start;
        for (int i = 0; i <= n; ++i) {
            if (i == 1) start = Clock::now();
            drawFrame();
            floorGl.readPixel(w / 2, h / 2, pixel);
        }
        return secondsSince(start) / n;
    };

    std::printf("\nRendered Playing frame, %dx%d, LP_NUM_THREADS=%s (%d rounds of %d frames; grid = the hard floor, "
                "as many triangles in one draw covering the picture, lit per vertex; floor = the same triangles in "
                "one draw, one naive lit shader)\n",
                w, h, threads ? threads : "default", s.rounds, s.frames);
    std::printf("  %-6s %9s %9s %10s %9s %11s %9s %11s %6s %9s %9s\n", "stage", "real ms", "grid ms", "real/grid",
                "floor ms", "real/floor", "clear ms", "real/clear", "draws", "triangles", "floor's");
    const std::vector<int> stages = stagesOf(run);
    double stageOne = 0, bonus = 0;
    const char* shots = std::getenv("SPEED_BENCH_SHOTS");  // a folder for the pictures compared
    for (int stage : stages) {
        run.playStage(stage);
        run.takeDrawn();
        std::vector<double> real, gridded, lit, clear, ratio, gridRatio;
        int floorTriangles = 0;
        for (int r = 0; r < s.rounds; ++r) {
            real.push_back(run.timeFrames(s.frames).frameSeconds);
            const int drawnTriangles = run.view()->renderer->lastFrame().triangles;
            const std::string shot = shots && r == 0 ? std::string(shots) + "/" + std::to_string(stage) : "";
            if (!shot.empty()) {
                run.view()->gl.bind();
                writePng(run.view()->picture(), shot + "-real.png", error);
            }
            floorGl.bind();
            grid.setTriangles(drawnTriangles, w, h);
            gridded.push_back(timeFloor([&] { grid.draw(); }, s.frames));
            gridRatio.push_back(real.back() / gridded.back());
            const SceneTriangles scene = gatherSceneTriangles(run.engine(), w, h);
            floor.upload(scene.vertices);
            floorTriangles = floor.triangles();
            lit.push_back(timeFloor([&] { floor.drawLit(scene.lighting); }, s.frames));
            if (!shot.empty()) writePng(floorGl.readPixels(), shot + "-floor.png", error);
            clear.push_back(timeFloor([] { clearOnly({0.5f, 0.7f, 1, 1}); }, s.frames));
            ratio.push_back(real.back() / lit.back());
        }
        const StageRun::Drawn drawn = run.takeDrawn();
        const double r = median(real);
        if (stage == stages.front()) stageOne = r;
        if (stage == stages.back()) bonus = r;
        std::printf("  %-6d %9.2f %9.2f %9.2fx %9.2f %10.2fx %9.2f %10.2fx %6.0f %9.0f %9d\n", stage, r * 1e3,
                    median(gridded) * 1e3, median(gridRatio), median(lit) * 1e3, median(ratio), median(clear) * 1e3,
                    r / median(clear), drawn.drawCalls / drawn.frames, drawn.triangles / drawn.frames, floorTriangles);
    }
    std::printf("  bonus %d / stage 1, rendered: %.2fx; stage 1 at %.1f frames a second (goal 60)\n", stages.back(),
                stageOne > 0 ? bonus / stageOne : 0, stageOne > 0 ? 1.0 / stageOne : 0);

    // Steady frames of stage 1 on an empty tower with no built-in player: the game's frames alone.
    run.playStage(1, 0);
    run.driveAlone();
    for (int i = 0; i < 60; ++i) run.frame();
    constexpr int kCounted = 60;
    int counted = 0;
    startCountingHeap();
    for (int i = 0; i < kCounted; ++i) counted += run.frame() ? 1 : 0;
    const HeapCounts heap = stopCountingHeap();
    std::printf("  heap in %d steady rendered frames at stage 1 (%d of them Playing): operator new %ld (goal 0), "
                "driver and libraries' mallocs %ld (%.1f a frame)\n",
                kCounted, counted, heap.operatorNew, heap.mallocs - heap.operatorNew,
                static_cast<double>(heap.mallocs - heap.operatorNew) / kCounted);
    return 0;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs a program to its end, its output passed on or thrown away; seconds from fork to exit, or
/// -1 when it failed. threads sets LP_NUM_THREADS for it, window SDL's offscreen video driver
/// (with the dummy sound driver, as on a machine with no sound output).
double runProgram(const std::string& program, const std::vector<std::string>& args, bool quiet,
                  const char* threads = nullptr, bool window = false) {
    if (threads) setenv("LP_NUM_THREADS", threads, 1);
    if (window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = test::spawnGame(program, args, quiet ? -1 : 1);
    if (threads) unsetenv("LP_NUM_THREADS");
    if (window) {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    return waitFor(pid) == 0 ? secondsSince(start) : -1;
}

/// The game program the window and start-up figures run: SPEED_BENCH_GAME when set (another
/// build, for figures before a change), else the one built beside this report.
std::string gameProgram() {
    const char* other = std::getenv("SPEED_BENCH_GAME");
    return other && *other ? other : RAMPART_BINARY;
}

/// A number printed after label in text, or -1.
double numberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + label.size());
}

/// A path in single quotes for the shell.
std::string quoted(const std::string& path) {
    std::string q(1, '\'');
    q += path;
    q += '\'';
    return q;
}

void window(const Settings& s) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rampart-speed-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr int kTriangles = 20000;  // about what the game draws a frame
    const int frames = std::max(420, s.frames * 21);
    std::printf("\nThe window (SDL's offscreen video and dummy sound drivers, LP_NUM_THREADS=4, each frame waited "
                "for before its swap): the game with the built-in player, %d frames from start-up, beside a bare SDL2 "
                "window drawing %d triangles in one call\n",
                frames, kTriangles);
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        std::vector<double> game, longest, bare;
        for (int r = 0; r < s.rounds; ++r) {
            std::filesystem::remove_all(dir / "data");
            const test::ProgramResult ours = test::runCommand(
                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy RAMPART_FINISH_FRAMES=1 LP_NUM_THREADS=4 " +
                quoted(gameProgram()) +
                " --autoplay --seed 1 --pacing-report --frames " + std::to_string(frames) + " --size " + size + " --data-dir " +
                quoted((dir / "data").string()));
            const test::ProgramResult floor = test::runCommand(
                "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4 " + quoted(BARE_WINDOW) + " " + std::to_string(w) +
                " " + std::to_string(h) + " " + std::to_string(frames) + " " + std::to_string(kTriangles));
            const double work = numberAfter(ours.out, "frame work median "), most = numberAfter(ours.out, "longest after the first ");
            const double bareWork = numberAfter(floor.out, "work median ");
            if (work < 0 || bareWork < 0) {
                std::printf("  %s: the game or the bare window did not run\n", size.c_str());
                break;
            }
            game.push_back(work);
            longest.push_back(most);
            bare.push_back(bareWork);
        }
        if (game.empty()) continue;
        const double g = median(game), b = median(bare), l = median(longest);
        std::printf("  %s: frame work median %.2f ms, bare window %.2f ms: %.2fx (goal 1.15x at 1080x1920); longest "
                    "frame after the first %.2f ms: %.2fx a steady frame (goal 2x)\n",
                    size.c_str(), g, b, b > 0 ? g / b : 0, l, g > 0 ? l / g : 0);
    }
    std::filesystem::remove_all(dir);
}

void startUp(const Settings& s) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rampart-speed-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::string> game = {"--headless", "--frames", "1", "--size", "16x16", "--data-dir",
                                           dir.string(), "--screenshot", (dir / "game.png").string()};
    const std::vector<std::string> bare = {"16", "16", (dir / "bare.png").string()};
    const int runs = std::max(10, s.rounds * 3);
    std::printf("\nStart-up to the first frame, 16x16, a returning player (%d starts each, alternating)\n", runs);
    if (runProgram(gameProgram(), game, true) < 0 || runProgram(BARE_FIRST_FRAME, bare, true) < 0) {
        std::printf("  the game or the bare program did not start\n");
        std::filesystem::remove_all(dir);
        return;
    }
    std::vector<double> ours, floor;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(runProgram(gameProgram(), game, true));
        floor.push_back(runProgram(BARE_FIRST_FRAME, bare, true));
    }
    const double o = median(ours), f = median(floor);
    std::printf("  headless: game %.1f ms, bare SDL2 + EGL first frame %.1f ms: %.2fx (goal 1.5x)\n", o * 1e3, f * 1e3,
                f > 0 ? o / f : 0);

    // In a window (SDL's offscreen video driver) at the window's default size.
    const std::vector<std::string> windowed = {"--frames", "1", "--data-dir", dir.string()};
    const std::vector<std::string> bareWindow = {"540", "960", "1", "1"};
    std::vector<double> oursWindowed, bareWindowed;
    for (int i = 0; i < runs; ++i) {
        oursWindowed.push_back(runProgram(gameProgram(), windowed, true, nullptr, true));
        bareWindowed.push_back(runProgram(BARE_WINDOW, bareWindow, true, nullptr, true));
    }
    std::filesystem::remove_all(dir);
    const double ow = median(oursWindowed), fw = median(bareWindowed);
    std::printf("  window: game %.1f ms, bare SDL2 window first frame %.1f ms: %.2fx (goal 1.5x)\n", ow * 1e3,
                fw * 1e3, fw > 0 ? ow / fw : 0);
}

bool parse(int argc, char** argv, Settings& s) {
    s.self = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--rounds" && hasValue)
            s.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--frames" && hasValue)
            s.frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && hasValue)
            s.only = argv[++i];
        else if (a == "--rendered-child" && i + 2 < argc) {
            s.childWidth = std::atoi(argv[++i]);
            s.childHeight = std::atoi(argv[++i]);
            if (s.childWidth < 16 || s.childHeight < 16) return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace
} // namespace rr::bench

int main(int argc, char** argv) {
    using namespace rr::bench;
    Settings s;
    if (!parse(argc, argv, s)) {
        std::fprintf(stderr, "usage: speed_bench [--rounds N] [--frames N] [--only headless|rendered|window|startup]\n");
        return 2;
    }
    if (s.childWidth > 0) return rendered(s);

    std::printf("speed_bench: %u hardware threads, load average %s at the start\n", std::thread::hardware_concurrency(),
                loadAverage().c_str());
    std::fflush(stdout);
    if (s.only.empty() || s.only == "headless") headless(s);
    std::fflush(stdout);
    if (s.only.empty() || s.only == "rendered") {
        struct Case {
            const char* threads;
            int w, h;
        };
        for (const Case c : {Case{"2", 1080, 1920}, Case{"4", 1080, 1920}, Case{"15", 1080, 1920}, Case{"2", 540, 960}}) {
            const std::vector<std::string> args = {"--rounds", std::to_string(s.rounds), "--frames",
                                                   std::to_string(s.frames), "--rendered-child", std::to_string(c.w),
                                                   std::to_string(c.h)};
            if (runProgram(s.self, args, false, c.threads) < 0)
                std::printf("  the rendered run on %s threads at %dx%d failed\n", c.threads, c.w, c.h);
            std::fflush(stdout);
        }
    }
    if (s.only.empty() || s.only == "window") window(s);
    std::fflush(stdout);
    if (s.only.empty() || s.only == "startup") startUp(s);
    std::printf("\nload average %s at the end\n", loadAverage().c_str());
    return 0;
}
