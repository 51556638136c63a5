// The game's frame, level and start-up budgets, each printing its figure (docs/performance.md):
//   - a Playing frame of the game scene headless (car, physics, sweep, routines, UI), split into
//     Bullet's ticks and the game's own share; budget: the whole frame under 2 % of a 60 Hz frame
//   - one level setup
//   - one rendered frame of a run, offscreen, at 1080 x 1920 and 540 x 960
//   - start-up of the real binary from process start to its first rendered frame; budget 300 ms
//   - peak memory of the real binary's 20-stage autoplay; budget 150 MB
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GameScene.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/SpawnGame.h"

namespace rr::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSixtyHertzFrameUs = 1e6 / 60.0;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_PlayingFrameBudget(benchmark::State& state) {
    GameScene s;
    if (!s.game()) {
        state.SkipWithError("the game scene has no game controller");
        return;
    }
    s.startPlaying();
    double frameSeconds = 0;
    const double bulletBefore = s.physics->bulletSeconds();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool playing = s.frameStillPlaying();
        frameSeconds += secondsSince(start);
        if (!playing) {
            state.PauseTiming();
            s.restart();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double frameUs = frameSeconds * 1e6 / n;
    const double bulletUs = (s.physics->bulletSeconds() - bulletBefore) * 1e6 / n;
    state.counters["frame_us"] = frameUs;
    state.counters["bullet_us"] = bulletUs;
    state.counters["game_us"] = frameUs - bulletUs;
    state.counters["game_share"] = frameUs > 0 ? (frameUs - bulletUs) / frameUs : 0;
    state.counters["pct_of_60Hz"] = 100.0 * frameUs / kSixtyHertzFrameUs;
}
BENCHMARK(BM_PlayingFrameBudget)->Unit(benchmark::kMicrosecond);

void BM_LevelSetupBudget(benchmark::State& state) {
    GameScene s;
    if (!s.game()) {
        state.SkipWithError("the game scene has no game controller");
        return;
    }
    for (auto _ : state) s.game()->InitializeGame();
}
BENCHMARK(BM_LevelSetupBudget)->Unit(benchmark::kMicrosecond);

void BM_RenderedRunFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    OffscreenContext gl;
    std::string error;
    if (!gl.create(width, height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The real frame: its texts in the game's font, laid out for the picture's size.
    GameRuntimeDef def = benchDef();
    def.font = true;
    def.screenWidth = width;
    def.screenHeight = height;
    GameScene s(def);
    Renderer renderer(s.log);
    if (!renderer.init(error) || !s.game()) {
        state.SkipWithError(error.empty() ? "the game scene has no game controller" : error.c_str());
        return;
    }
    UiDrawList ui;
    ui.quads.reserve(4096);
    std::uint8_t pixel[4] = {};
    s.engine.setRenderHook([&] {
        gl.bind();
        ui.clear();
        buildDrawList(s.engine, width, height, ui);
        renderer.render(s.engine, width, height, &ui);
        gl.readPixel(width / 2, height / 2, pixel);  // waits until the frame is drawn
    });
    s.startPlaying();
    for (auto _ : state) {
        if (!s.frameStillPlaying()) {
            state.PauseTiming();
            s.restart();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(pixel[0]);
    }
    s.engine.setRenderHook({});
    const Renderer::Stats stats = renderer.lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    renderer.shutdown();
}
BENCHMARK(BM_RenderedRunFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

/// A finished run of the real binary.
struct Finished {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
    std::string out;
};

Finished runGame(const std::vector<std::string>& args) {
    Finished f;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return f;
    const Clock::time_point start = Clock::now();
    const pid_t pid = test::spawnGame(RAMPART_BINARY, args, pipeFds[1]);
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) f.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return f;
    f.seconds = secondsSince(start);
    f.peakKb = usage.ru_maxrss;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

/// A number after "key": in the game's summary line; -1 when missing.
long summaryNumber(const std::string& out, const std::string& key) {
    const auto at = out.rfind("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::strtol(out.c_str() + at + key.size() + 3, nullptr, 10);
}

struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("rampart-budget-run-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// The whole start: process, data folder and save, services, scenes, the GL context and the first
// frame (the loading scene) drawn and read back. At 16 x 16 the picture is nearly free, so the
// figure is the start-up itself; at the full size it adds the first raster and its PNG file.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    TempFolder dir;
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::vector<std::string> args = {"--headless", "--frames", "1", "--size", size, "--data-dir",
                                           dir.path.string(), "--screenshot", (dir.path / "first.png").string()};
    if (!runGame(args).ok) {  // the first start also creates the save; later starts find it
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        const Finished f = runGame(args);
        if (!f.ok) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(f.seconds);
    }
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->Args({16, 16})
    ->Args({1080, 1920})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOf20StageAutoplay(benchmark::State& state) {
    TempFolder dir;
    for (auto _ : state) {
        const Finished f =
            runGame({"--headless", "--autoplay", "--stages", "20", "--seed", "1", "--data-dir", dir.path.string()});
        if (!f.ok) {
            state.SkipWithError("the autoplay run failed");
            return;
        }
        state.SetIterationTime(f.seconds);
        state.counters["peak_MB"] = static_cast<double>(f.peakKb) / 1024.0;
        state.counters["stagesCleared"] = static_cast<double>(summaryNumber(f.out, "stagesCleared"));
        state.counters["runsFailed"] = static_cast<double>(summaryNumber(f.out, "runsFailed"));
        state.counters["frames"] = static_cast<double>(summaryNumber(f.out, "frames"));
    }
}
BENCHMARK(BM_PeakMemoryOf20StageAutoplay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rr::bench
