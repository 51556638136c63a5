// How the car moves and answers, measured on the real game scene headless (docs/performance.md,
// "Motion and taps"):
//   - the car's feel: steady speed along a side, a jump's height, length and time in the air;
//   - even motion: the drawn car's and the camera's step in every presented frame at 60, 90 and
//     120 frames a second, with its spread (coefficient of variation) and frames that stood still;
//   - tap latency: frames from the frame that reads a tap to the first picture that shows it
//     (the drawn car differs from the same run without the tap), over six tap phases;
//   - headless Playing frames at stage 209 by floor, driven by the built-in player over whole runs,
//     with the last floor's frame beside the first's.
//
//   motion_bench [--only feel|even|tap|floors] [--frames N] [--rounds R]
// (N: Playing frames timed per floor, default 300; R: sessions of them, the median taken, default 5)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/StageRun.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/PathSides.h"

namespace rr::bench {
namespace {

constexpr int kStage209 = 209;

GameRuntimeDef quietDef() {
    GameRuntimeDef def = defaultGameRuntimeDef();
    def.font = false;
    def.analytics = false;
    return def;
}

/// The game scene with every obstacle off the tower, the run started.
struct EmptyTower {
    GameRuntime rt{quietDef()};
    GameController* game = nullptr;
    CharacterControl* car = nullptr;
    SceneObject* carModel = nullptr;  ///< the parent of the car models: the car as drawn
    SceneObject* camera = nullptr;

    explicit EmptyTower(double frameTime) {
        rt.loadScene(kGameScene);
        game = rt.game();
        car = game ? rt.engine.resolve(game->charController) : nullptr;
        carModel = game ? rt.engine.resolve(game->carParent) : nullptr;
        camera = rt.engine.find("Main Camera");
        if (!car || !carModel) return;
        for (ObjectHandle h : game->pools().obstacles())
            if (SceneObject* o = rt.engine.resolve(h)) o->setActive(false);
        game->TapToPlayClick();
        frameTime_ = frameTime;
    }
    bool ok() const { return car && carModel; }
    void frame() { rt.engine.frame(frameTime_); }
    Vec3 drawnCar() const { return carModel->transform().position(); }
    Vec3 body() const { return car->Body()->position(); }
    float alongSpeed() const { return dot(car->Body()->velocity(), path::travel(car->GetSection())); }
    /// Rolling on the ground, clear of the corners.
    bool steady() const {
        const float d = car->remainingDistance();
        return car->GetJumpState() == JumpState::Ground && !car->isWaitingAfterCorner() && d > 4 && d < 16;
    }

private:
    double frameTime_ = 1.0 / 60.0;
};

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}
/// Stutter left once a smooth change of speed is taken out: the mean of |step - the mean of its two
/// neighbours| over the mean step.
double jitter(const std::vector<double>& v) {
    if (v.size() < 3) return 0;
    double s = 0;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) s += std::abs(v[i] - 0.5 * (v[i - 1] + v[i + 1]));
    const double m = mean(v);
    return m == 0 ? 0 : s / static_cast<double>(v.size() - 2) / m;
}
double spread(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return v.size() < 2 || m == 0 ? 0 : std::sqrt(s / static_cast<double>(v.size() - 1)) / m;
}

/// Top speed along the side over half a second of rolling, then one jump from the road: its height
/// over the take-off point, its length along the side and its frames in the air.
void feelOnce(bool boosted) {
    EmptyTower t(1.0 / 60.0);
    if (!t.ok()) return void(std::printf("feel: the game scene has no car\n"));
    while (!(t.steady() && t.car->remainingDistance() < (boosted ? 17 : 12))) t.frame();
    if (boosted) {
        t.car->boostCharacter();
        t.frame();
    }
    double speed = 0;
    for (int i = 0; i < (boosted ? 15 : 30); ++i) {
        t.frame();
        speed = std::max(speed, static_cast<double>(t.alongSpeed()));
    }
    const Vec3 from = t.body();
    const Section side = t.car->GetSection();
    t.rt.tap();
    double top = from.y;
    int frames = 0;
    t.frame();  // reads the tap; the jump starts in the next frame's first step
    do {
        t.frame();
        ++frames;
        top = std::max(top, static_cast<double>(t.body().y));
    } while (t.car->GetJumpState() != JumpState::Ground && frames < 600);
    const double length = dot(t.body() - from, path::travel(side));
    std::printf("  %-8s top speed %7.3f units/s; jump height %6.3f, length %6.3f units, %d frames in the air\n",
                boosted ? "boosted" : "normal", speed, top - from.y, length, frames);
}

void feel() {
    std::printf("\nThe car's feel (frames of 1/60 s, the first side of stage 1, no obstacles)\n");
    feelOnce(false);
    feelOnce(true);
}

struct Steps {
    std::vector<double> car, camera;
    int stillCar = 0, stillCamera = 0;
};

Steps measureSteps(int hertz, int frames) {
    Steps s;
    EmptyTower t(1.0 / hertz);
    if (!t.ok()) return s;
    while (!t.steady()) t.frame();
    Vec3 lastCar = t.drawnCar(), lastCamera = t.camera ? t.camera->transform().position() : Vec3{};
    bool lastSteady = true;
    for (int i = 0; i < frames; ++i) {
        t.frame();
        const Vec3 c = t.drawnCar(), k = t.camera ? t.camera->transform().position() : Vec3{};
        const bool steady = t.steady();
        if (steady && lastSteady) {
            const double dc = length(c - lastCar), dk = length(k - lastCamera);
            s.car.push_back(dc);
            s.camera.push_back(dk);
            s.stillCar += dc == 0;
            s.stillCamera += dk == 0;
        }
        lastCar = c;
        lastCamera = k;
        lastSteady = steady;
    }
    return s;
}

void even() {
    std::printf("\nEven motion: the drawn car's and the camera's step per presented frame, steady driving\n");
    std::printf("  %-6s %8s %12s %9s %7s %14s %9s %11s %7s\n", "rate", "frames", "car step", "car CV", "still",
                "camera step", "cam CV", "cam jitter", "still");
    for (int hz : {60, 90, 120}) {
        const Steps s = measureSteps(hz, hz * 12);
        std::printf("  %3d Hz %8zu %9.4f u %8.2f%% %7d %11.4f u %8.2f%% %10.2f%% %7d\n", hz, s.car.size(), mean(s.car),
                    100 * spread(s.car), s.stillCar, mean(s.camera), 100 * spread(s.camera), 100 * jitter(s.camera),
                    s.stillCamera);
    }
}

/// The drawn car in each frame of a run at this rate: `steadyFrames` frames into steady driving a
/// tap is made when `tap` is set, and `after` frames follow. One game at a time: the controller is
/// one per process.
std::vector<Vec3> drawnRun(int hertz, int steadyFrames, bool tap, int after) {
    std::vector<Vec3> drawn;
    EmptyTower t(1.0 / hertz);
    if (!t.ok()) return drawn;
    while (!t.steady()) t.frame();
    for (int i = 0; i < steadyFrames; ++i) t.frame();
    if (tap) t.rt.tap();
    for (int n = 0; n < after; ++n) {
        t.frame();
        drawn.push_back(t.drawnCar());
    }
    return drawn;
}

/// Frames from the frame that reads a tap to the first picture whose drawn car differs from the
/// same run without the tap: 1 is the next frame's picture.
int tapLatency(int hertz, int lead) {
    const std::vector<Vec3> plain = drawnRun(hertz, lead, false, hertz), tapped = drawnRun(hertz, lead, true, hertz);
    for (std::size_t n = 0; n < plain.size() && n < tapped.size(); ++n)
        if (!(plain[n] == tapped[n])) return static_cast<int>(n);
    return -1;
}

void taps() {
    std::printf("\nTap latency: frames from the frame that reads a tap to the first picture showing it\n");
    std::printf("  %-6s %s\n", "rate", "six tap phases (1 = the next frame's picture)");
    for (int hz : {60, 90, 120}) {
        std::printf("  %3d Hz", hz);
        int worst = 0;
        for (int lead = 0; lead < 6; ++lead) {
            const int n = tapLatency(hz, lead);
            worst = std::max(worst, n);
            std::printf(" %d", n);
        }
        std::printf("   worst %d\n", worst);
    }
}

/// Mean wall time of the Playing frames on each floor 1 to 8 of one stage-209 session (the built-in
/// player's thinking left out), and the awake bodies in them.
struct FloorTimes {
    std::vector<double> us = std::vector<double>(9, 0.0), awake = std::vector<double>(9, 0.0);
    std::vector<int> frames = std::vector<int>(9, 0);
};

FloorTimes timeFloors(int framesPerFloor) {
    FloorTimes r;
    StageRun run;
    if (!run.start()) return r;
    run.playStage(kStage209, 0);
    const PhysicsWorld* world = run.engine().service<PhysicsWorld>();
    auto done = [&] { return std::all_of(r.frames.begin() + 1, r.frames.end(), [&](int n) { return n >= framesPerFloor; }); };
    for (int guard = 0; guard < framesPerFloor * 400 && !done(); ++guard) {
        const int floor = run.game().GetCurrentFloor();
        const StageRun::Timing t = run.timeFrames(1);
        if (floor < 1 || floor > 8 || floor != run.game().GetCurrentFloor()) continue;
        const std::size_t i = static_cast<std::size_t>(floor);
        r.us[i] += 1e6 * t.frameSeconds;
        r.awake[i] += world ? static_cast<double>(world->awakeBodyCount()) : 0;
        ++r.frames[i];
    }
    for (std::size_t i = 1; i <= 8; ++i)
        if (r.frames[i]) r.us[i] /= r.frames[i], r.awake[i] /= r.frames[i];
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void floors(int framesPerFloor, int rounds) {
    std::vector<FloorTimes> all;
    for (int r = 0; r < rounds; ++r) all.push_back(timeFloors(framesPerFloor));
    std::printf("\nHeadless Playing frames at stage %d by floor (built-in player over whole runs, its thinking left out;"
                " median of %d rounds)\n", kStage209, rounds);
    std::printf("  %-6s %8s %10s %13s\n", "floor", "frames", "frame us", "awake bodies");
    std::vector<double> us(9, 0.0);
    for (std::size_t f = 1; f <= 8; ++f) {
        std::vector<double> t;
        for (const FloorTimes& a : all) t.push_back(a.us[f]);
        us[f] = median(t);
        std::printf("  %-6zu %8d %10.1f %13.1f\n", f, all.front().frames[f], us[f], all.front().awake[f]);
    }
    std::printf("  last floor / first floor: %.2fx\n", us[1] > 0 ? us[8] / us[1] : 0);
}

} // namespace
} // namespace rr::bench

int main(int argc, char** argv) {
    std::string only;
    int frames = 300, rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: motion_bench [--only feel|even|tap|floors] [--frames N] [--rounds N]\n");
            return 2;
        }
    }
    if (only.empty() || only == "feel") rr::bench::feel();
    if (only.empty() || only == "even") rr::bench::even();
    if (only.empty() || only == "tap") rr::bench::taps();
    if (only.empty() || only == "floors") rr::bench::floors(frames, rounds);
    return 0;
}
