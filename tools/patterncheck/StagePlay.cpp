/*
 * Plays whole stages of the real game with a simulated player, using forked copies of the process
 * as save points: a child runs ahead, sends its finding back through a pipe and exits, while the
 * parent's game stays at its frame. StagePlayer keeps one loaded scene and forks a child for each
 * try. In that child a Run repeats one cycle: look ahead for the next crash, scan for tap frames
 * that avoid it, then tap near the middle of the widest window. The finished try reaches the
 * parent as the text line that writeTry makes and readTry parses.
 */
#include "tools/patterncheck/StagePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/GameRuntime.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameController.h"
#include "game/level/ObstacleController.h"
#include "game/scenes/GameTemplates.h"
#include "game/scenes/Scenes.h"
#include "game/names/TowerSizes.h"
#include "game/names/Values.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/PathSides.h"
#include "tools/patterncheck/HumanModel.h"

namespace rr {

namespace {

// The step is fixed, so frame counts convert directly to time: a window of 4 frames lasts about 67
// ms.
constexpr double kFrameTime = 1.0 / 60.0;
// Gaps in frames between the two taps of a pair. No other gaps are tried, so a group that yields
// only to a different one counts as having no pair window.
constexpr std::array<int, 4> kPairDelays = {10, 14, 18, 22};
// Frames without a good tap after which a scan stops, once it has found some.
constexpr int kScanPastWindow = 3;
// Frames past the crash a tried tap may take to get past the group.
constexpr int kPassHorizon = 150;
// Bounds the rounds of play(), so that a car that keeps meeting the same group cannot hold the
// loop forever.
constexpr int kMaxDecisions = 80;

// Runs `work` in a forked copy of this process and returns what it wrote back. The copy shares the
// game's state up to the fork and leaves without touching anything of the parent's.
template <class Result, class Work>
Result inCopy(Work&& work) {
    // The result crosses the pipe as raw bytes. A type with a vector or string in it would arrive
    // with pointers into the child's memory.
    static_assert(std::is_trivially_copyable_v<Result>);
    int fds[2];
    Result out{};
    if (::pipe(fds) != 0) return out;
    // The child inherits unflushed stdio buffers, and a nested inCopy flushes again, so pending
    // output would be printed twice without this.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // The child leaves through _exit, which runs no static destructors or exit handlers, so the
    // inherited state is not torn down a second time.
    if (pid == 0) {
        ::close(fds[0]);
        const Result r = work();
        [[maybe_unused]] const auto n = ::write(fds[1], &r, sizeof r);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid > 0) {
        // A read may return fewer bytes than asked for, so the loop goes on until the result is
        // whole or the pipe ends.
        std::size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&out);
        while (got < sizeof out) {
            const ssize_t n = ::read(fds[0], bytes + got, sizeof out - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A child that died early leaves a default result, not a half-filled one: false for a
        // tried tap, a window of width 0, or a Crash that reads as timed out.
        if (got != sizeof out) out = Result{};
        // Reaps the child. A scan forks once per tap frame and delay, so unreaped children would
        // soon pile up.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return out;
}

// How the run ends if nobody taps from the current frame on. The floor, far edge and seen frame
// are filled in only for a crash with an obstacle found near the car.
struct Crash {
    int end = 2;              // 0 cleared, 1 crashed, 2 timed out
    int frame = 0;            // the frame it ended in
    int floor = 0;            // floor of the obstacle hit
    float far = 0;            // along-side far edge of its group, units
    int seen = 0;             // frame after which the group's last obstacle was out and on screen
    int buff = 0;
};

// An inclusive range of tap frames: 120 to 125 has width 6. The default of 0 to -1 has width 0,
// which stands for no window.
struct Window {
    int first = 0, last = -1;
    int delay = 0;  // > 0: a tap pair, the second this many frames later
    int width() const { return last - first + 1; }
};

// One run in progress, with frames counted from its construction just after the tap to play. It
// holds references only, so the runtime and the settings must outlive it.
class Run {
public:
    // The game and the car are dereferenced unchecked; StagePlayer's constructor tests both before
    // it reports ready.
    Run(GameRuntime& rt, const StagePlaySettings& s) : rt_(rt), e_(rt.engine), game_(*rt.game()), car_(*e_.resolve(game_.charController)), s_(s) {
        centre_ = {static_cast<float>(e_.input().screenWidth()) * 0.5f, static_cast<float>(e_.input().screenHeight()) * 0.5f};
        camera_ = findMainCamera(e_);
    }

    bool playing() const { return game_.m_gameState == GameState::Playing; }
    // Works by exclusion: any state other than playing, failed or not yet started counts as
    // cleared.
    bool cleared() const { return game_.m_gameState != GameState::Playing && game_.m_gameState != GameState::EndFail && game_.m_gameState != GameState::Ready; }
    int frame() const { return frame_; }
    int floorNumber() const { return game_.tower().currentFloor() ? game_.tower().currentFloor()->number : 0; }
    // Measured on the side the car is on now, so it can be compared with a crash's far edge only
    // after the floors have been found equal, as passes() does.
    float carAlong() const { return tower::kLineSideLength - path::remainingDistance(car_.GetSection(), car_.transform().position()); }
    JumpState jump() const { return car_.GetJumpState(); }
    int buff() const { return static_cast<int>(car_.DEBUFF); }

    // The tap is queued before the frame runs and the counter rises afterwards. To tap in frame t,
    // the run must therefore stand at t - 1 when this is called.
    void step(bool tap) {
        if (tap) e_.input().queueTap(centre_);
        e_.frame(kFrameTime);
        ++frame_;
    }

    // Notes the obstacles that are out of the wall and on screen for the first time in this frame.
    void watch() {
        if (!camera_) return;
        const auto w = static_cast<float>(e_.input().screenWidth()), h = static_cast<float>(e_.input().screenHeight());
        for (const Floor& f : game_.tower().floors())
            for (const Obstacle& o : f.Obstacles) {
                if (!o.released) continue;
                // Keeps the first sighting only. Obstacles are told apart by address, so the
                // floors' obstacle lists must not be reallocated during a run.
                if (std::any_of(seen_.begin(), seen_.end(), [&](const auto& p) { return p.first == &o; })) continue;
                const SceneObject* obj = e_.resolve(o.gameObject);
                const auto* pop = obj ? obj->getComponent<ObstacleController>() : nullptr;
                if (!pop || !pop->m_isPopped) continue;
                const Vec3 sc = camera_->worldToScreenPoint(obj->transform().position(), w, h);
                // The depth test is needed because a point behind the camera can also project to
                // coordinates inside the screen.
                if (sc.z > 0 && sc.x >= 0 && sc.x <= w && sc.y >= 0 && sc.y <= h) seen_.emplace_back(&o, frame_);
            }
    }

    // Drives on without taps to the end of the run, noting when each obstacle came into view.
    Crash findCrash() {
        // Uses up the run it is called on, so play() calls it inside inCopy. The copy inherits the
        // sightings noted so far, which keeps earlier first frames right.
        Crash c;
        while (playing() && frame_ < s_.frameLimit) {
            step(false);
            watch();
        }
        c.frame = frame_;
        if (cleared()) {
            c.end = 0;
            return c;
        }
        if (playing()) return c;  // timed out
        c.end = 1;
        c.buff = buff();
        // The obstacle hit: the nearest one out of the wall.
        const Vec3 at = car_.transform().position();
        const Floor* hitFloor = nullptr;
        std::size_t hit = 0;
        float nearest = std::numeric_limits<float>::max();
        for (const Floor& f : game_.tower().floors())
            for (std::size_t i = 0; i < f.Obstacles.size(); ++i) {
                const SceneObject* obj = f.Obstacles[i].released ? e_.resolve(f.Obstacles[i].gameObject) : nullptr;
                if (!obj || !obj->activeInHierarchy()) continue;
                const float d = distance(obj->transform().position(), at);
                if (d < nearest) {
                    nearest = d;
                    hitFloor = &f;
                    hit = i;
                }
            }
        if (!hitFloor) return c;
        c.floor = hitFloor->number;
        // Its group: the floor's obstacles chained to it by gaps under groupGap.
        const auto& obs = hitFloor->Obstacles;
        std::vector<bool> in(obs.size(), false);
        in[hit] = true;
        // Repeats until a pass adds nothing, since a late addition can link an obstacle already
        // looked at. With a gap of 1.5, obstacles at 2.0, 3.2, 4.5 and 7.0 and a hit at 3.2, the
        // ones at 2.0 and 4.5 join, while 7.0 is 2.5 from its neighbour and stays out.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < obs.size(); ++i)
                for (std::size_t j = 0; j < obs.size() && !in[i]; ++j)
                    if (in[j] && std::fabs(obs[i].posX - obs[j].posX) < s_.groupGap) in[i] = grew = true;
        }
        // Floors wind round four sides, so floors 1 and 5 lie on side 0 and floor 8 on side 3.
        const auto side = static_cast<Section>((hitFloor->number - 1) % 4);
        c.far = -1e9f;
        c.seen = 0;
        for (std::size_t i = 0; i < obs.size(); ++i) {
            if (!in[i]) continue;
            const SceneObject* obj = e_.resolve(obs[i].gameObject);
            const float along = obj ? tower::kLineSideLength - path::remainingDistance(side, obj->transform().position()) : obs[i].posX + 0.5f;
            c.far = std::max(c.far, along + kObstacleLength * 0.5f);
            // An obstacle never noted counts as seen in the crash frame, which makes the warning
            // computed in play() negative. The maximum below makes the group's last sighting
            // count.
            int when = c.frame;
            for (const auto& [o, f] : seen_)
                if (o == &obs[i]) when = f;
            c.seen = std::max(c.seen, when);
        }
        return c;
    }

    // Whether these taps (frames from now on) get the car past the group `crash` names.
    bool passes(const Crash& crash, int tap, int delay) {
        // The tap is an absolute frame number and the delay counts from it: tap 200 with delay 14
        // taps in frames 200 and 214. The run is used up, so scan() calls this in a copy.
        const int start = frame_;
        while (frame_ < crash.frame + kPassHorizon) {
            const int next = frame_ + 1;
            step(next == tap || (delay > 0 && next == tap + delay));
            // Tested before the next line because a cleared run is no longer playing either.
            if (cleared()) return true;
            if (!playing()) return false;
            const int floor = floorNumber();
            if (floor > crash.floor) return true;
            if (floor == crash.floor && carAlong() > crash.far + car::kRadius) return true;
            if (frame_ - start > s_.frameLimit) return false;
        }
        return false;
    }

    // The widest window against the crash's group for single taps (delays {0}) or tap pairs.
    Window scan(const Crash& crash, bool pairs) {
        // With the run at frame 100, a crash in frame 300 and a look-back of 60, taps in frames
        // 240 to 299 are tried. A crash closer than that starts the scan at the next frame.
        const int lo = std::max(frame_ + 1, crash.frame - s_.lookBack), hi = crash.frame - 1;
        while (frame_ < lo - 1 && playing()) step(false);
        std::vector<int> delays = pairs ? std::vector<int>(kPairDelays.begin(), kPairDelays.end()) : std::vector<int>{0};
        // These vectors run parallel to the delays: each delay has its own current run, widest
        // run, miss count and end.
        std::vector<Window> best(delays.size()), run(delays.size());
        std::vector<int> misses(delays.size(), 0);
        std::vector<bool> done(delays.size(), false);
        // At the top of each round the run stands at frame t - 1, so the copy's first step can tap
        // in t. The tapless step at the bottom keeps this true.
        for (int t = lo; t <= hi && playing(); ++t) {
            bool any = false;
            for (std::size_t k = 0; k < delays.size(); ++k) {
                if (done[k]) continue;
                any = true;
                const bool good = inCopy<bool>([&] { return passes(crash, t, delays[k]); });
                if (good) {
                    // A gap since the last good frame starts a new run. The initial last of -1
                    // never equals t - 1, as t is at least 1, so the first good tap starts one
                    // too.
                    if (run[k].last != t - 1) run[k].first = t;
                    run[k].last = t;
                    if (run[k].width() > best[k].width()) best[k] = run[k];
                    misses[k] = 0;
                } else if (best[k].width() > 0 && ++misses[k] >= kScanPastWindow) {
                    // After good taps in 250 to 256, misses in 257, 258 and 259 end the scan for
                    // this delay. A gap of one or two frames does not, so a wider run just behind
                    // it is still found.
                    done[k] = true;
                }
            }
            if (!any) break;
            step(false);
        }
        // Only a strictly wider window replaces the one held, so the shortest delay wins a tie.
        Window out;
        for (std::size_t k = 0; k < delays.size(); ++k)
            if (best[k].width() > out.width()) {
                out = best[k];
                out.delay = delays[k];
            }
        return out;
    }

    // The closed loop: meet each group, find its window from here, tap at the aim.
    void play(double noise, Random& misses, StageTry& out) {
        Crash before;
        bool missed = false;
        for (int n = 0; n < kMaxDecisions && playing(); ++n) {
            const Crash crash = inCopy<Crash>([&] { return findCrash(); });
            if (crash.end == 0) {
                out.cleared = true;
                break;
            }
            if (crash.end == 2) {
                out.timedOut = true;
                break;
            }
            GroupMeeting m;
            m.floor = crash.floor;
            if (crash.floor >= 1 && crash.floor <= 8) {
                m.group = out.groups[static_cast<std::size_t>(crash.floor - 1)];
                m.pattern = out.patterns[static_cast<std::size_t>(crash.floor - 1)];
            }
            m.second = jump() == JumpState::FirstJumping;
            m.buff = crash.buff;
            // After a miss: the group met once more, or the next one met still in the air from the jump that saved it.
            m.again = n > 0 && ((crash.floor == before.floor && std::fabs(crash.far - before.far) < 0.5f) || (missed && m.second));
            // Carried into the next round, where a further group met during a first jump is then
            // counted as met again too.
            missed = m.again;
            before = crash;
            Window w = inCopy<Window>([&] { return scan(crash, false); });
            // A pair needs both jumps, so it is sought only from the ground. It replaces the
            // single window only when strictly wider: 5 frames beat 2, but 2 against 2 keeps the
            // single tap.
            if (w.width() < s_.narrowSingle && jump() == JumpState::Ground) {
                const Window p = inCopy<Window>([&] { return scan(crash, true); });
                if (p.width() > w.width()) w = p;
            }
            m.window = std::max(0, w.width());
            m.pair = w.delay > 0;
            // Nothing gets past this group. The meeting is kept with window 0, and the code after
            // the loop drives on into the crash.
            if (w.width() <= 0) {
                out.meetings.push_back(m);
                break;
            }
            // An even width takes the later of its two middle frames: 250 to 253 gives 252, and
            // 250 to 256 gives 253.
            const int centre = (w.first + w.last + 1) / 2;
            m.warning = centre - crash.seen;
            out.meetings.push_back(m);
            int aim = noise > 0 ? static_cast<int>(std::lround(centre + noise * gaussian(misses))) : centre;
            // A large early miss could land in the past, so the earliest possible tap is the next
            // frame.
            aim = std::max(aim, frame_ + 1);
            while (frame_ < aim - 1 && playing()) {
                step(false);
                watch();
            }
            if (playing()) {
                // Makes one tap even when the window was a pair's. The next round looks ahead from
                // the air and, if the group is still in the way, seeks the second tap afresh.
                step(true);
                watch();
            }
        }
        // Drives on until the run is over, so that the floor read next is the one it ended on.
        if (!out.cleared && !out.timedOut) {
            while (playing() && frame_ < s_.frameLimit) step(false);
            out.failedFloor = floorNumber();
        }
        out.frames = frame_;
    }

private:
    GameRuntime& rt_;
    Engine& e_;
    GameController& game_;
    CharacterControl& car_;
    const StagePlaySettings& s_;
    Vec2 centre_{};
    const Camera* camera_ = nullptr;
    std::vector<std::pair<const Obstacle*, int>> seen_;  // first frame each obstacle was out and on screen
    int frame_ = 0;
};

} // namespace

StagePlayer::StagePlayer() {
    GameRuntimeDef def = defaultGameRuntimeDef();
    def.font = false;
    def.analytics = false;
    def.scenery = false;  // nothing of a run touches the sea and the hills
    rt_ = std::make_unique<GameRuntime>(def);
    rt_->loadScene(kGameScene);
    GameController* game = rt_->game();
    // On failure ready_ stays false, and play() then returns an empty try without touching the
    // runtime.
    if (!game || !rt_->engine.resolve(game->charController)) {
        error_ = "the game scene did not start";
        return;
    }
    ready_ = true;
}

// Defined here because the header only declares GameRuntime, and destroying the unique_ptr needs
// the full type.
StagePlayer::~StagePlayer() = default;

StageTry StagePlayer::play(int savedStage, std::uint64_t seed, double noise, const StagePlaySettings& settings) {
    StageTry out;
    if (!ready_) return out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // This copy plays the try; the parent keeps the scene as it was for the next one. The try's
        // saves go to a store of its own.
        ::close(fds[0]);
        // The child's process id keeps tries that run at the same time in separate directories.
        const auto dir = std::filesystem::temp_directory_path() / ("rampart-stageplay-" + std::to_string(::getpid()));
        Log quiet;
        std::unique_ptr<KeyValueStore> store = KeyValueStore::open(dir / "save.db", quiet);
        Engine& e = rt_->engine;
        // The private store must be in place, with the stage written to it, before the game is
        // initialised below.
        e.provide<KeyValueStore>(store.get());
        store->setInt(Values::stage, savedStage);
        GameController& game = *rt_->game();
        CharacterControl& car = *e.resolve(game.charController);
        e.random().reseed(seed);
        game.InitializeGame();
        car.InitializeCharacter();
        // Boxes are hidden only after the layout is drawn, so a seed gives the same draw with
        // boxes and without.
        if (!settings.boxes)
            for (const auto* boxes : {&game.boxes().boosts(), &game.boxes().slows()})
                for (ObjectHandle h : *boxes)
                    if (SceneObject* box = e.resolve(h); box && box->activeSelf()) box->setActive(false);
        // Copied before the run because Run::play labels each meeting from these arrays; floor n
        // is at index n - 1.
        for (const Floor& f : game.tower().floors())
            if (f.number >= 1 && f.number <= 8) {
                out.groups[static_cast<std::size_t>(f.number - 1)] = f.patternDifficulty;
                out.patterns[static_cast<std::size_t>(f.number - 1)] = f.patternIndex;
            }
        // A person looks at the start screen for a while before the tap to play.
        rt_->runFrames(30 + static_cast<int>(seed % 30));
        if (rt_->press("Canvas/TapToPlay")) {
            Run run(*rt_, settings);
            // The misses have a generator of their own, so drawing them does not advance the
            // game's random numbers. Seed 2 with noise 1.5 gives 15838 + 150 + 17 = 16005.
            Random misses(seed * 7919 + static_cast<std::uint64_t>(noise * 100) + 17);
            run.play(noise, misses, out);
        }
        const std::string line = writeTry(savedStage, noise, out);
        [[maybe_unused]] const auto n = ::write(fds[1], line.data(), line.size());
        // Since _exit runs no destructors, the store is closed by hand, and before its directory
        // is removed.
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    // The length is unknown, so this reads until the pipe ends, which needs the parent's own write
    // end closed first. Waiting for the child before reading could hang both once a long line
    // filled the pipe.
    for (ssize_t n; pid > 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    int stage = 0;
    double nz = 0;
    if (!readTry(text, stage, nz, out)) out = StageTry{};
    return out;
}

// The field order must match readTry exactly. The number of meetings precedes them so that the
// reader knows how many to expect.
std::string writeTry(int stage, double noise, const StageTry& t) {
    std::ostringstream s;
    s << "try " << stage << ' ' << noise << ' ' << t.cleared << ' ' << t.timedOut << ' ' << t.failedFloor << ' ' << t.frames;
    for (std::size_t i = 0; i < 8; ++i) s << ' ' << t.groups[i] << ' ' << t.patterns[i];
    s << ' ' << t.meetings.size();
    for (const GroupMeeting& m : t.meetings)
        s << ' ' << m.floor << ' ' << m.group << ' ' << m.pattern << ' ' << m.second << ' ' << m.window << ' ' << m.pair << ' '
          << m.warning << ' ' << m.buff << ' ' << m.again;
    s << '\n';
    return s.str();
}

// On false the try may be partly filled, so the caller has to discard it, as play() does.
bool readTry(const std::string& line, int& stage, double& noise, StageTry& t) {
    std::istringstream s(line);
    std::string word;
    std::size_t count = 0;
    if (!(s >> word) || word != "try") return false;
    t = StageTry{};
    if (!(s >> stage >> noise >> t.cleared >> t.timedOut >> t.failedFloor >> t.frames)) return false;
    for (std::size_t i = 0; i < 8; ++i)
        if (!(s >> t.groups[i] >> t.patterns[i])) return false;
    // Keeps a damaged count from causing a huge allocation. A try from play() stays far below it,
    // at no more than kMaxDecisions meetings.
    if (!(s >> count) || count > 1000) return false;
    t.meetings.resize(count);
    for (GroupMeeting& m : t.meetings)
        if (!(s >> m.floor >> m.group >> m.pattern >> m.second >> m.window >> m.pair >> m.warning >> m.buff >> m.again)) return false;
    return true;
}

} // namespace rr
