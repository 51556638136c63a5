#pragma once
// The real game (its font, interface and scenery) at a chosen saved stage, driven by the built-in
// player, for timing its frames: a run that ends is set up again at the same stage and started,
// so every timed frame is a Playing frame of that stage. Optionally drawn offscreen every frame
// through the engine's render hook, the way the window draws it.

#include <chrono>
#include <cstdint>
#include <memory>

#include "app/GameRuntime.h"
#include "game/flow/Autoplay.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/scenes/Scenes.h"
#include "tools/screens/OffscreenView.h"

namespace rr::bench {

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class StageRun {
public:
    StageRun() = default;
    ~StageRun() {
        run_.engine.setRenderHook({});
        run_.engine.setFrameStartHook({});
    }
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

    /// Loads the game scene at stage 1 with the built-in player; false without a controller.
    bool start() {
        run_.loadScene(kGameScene);
        if (!run_.game()) return false;
        run_.engine.setFrameStartHook([this] {
            if (!playerOn_) return;
            const Clock::time_point start = Clock::now();
            player_.frameStart(run_.engine);
            playerSeconds_ += secondsSince(start);
        });
        return true;
    }
    /// Draws every frame from now on into a width x height offscreen picture; false with the reason.
    bool drawOffscreen(int width, int height, std::string& error) {
        run_.engine.input().setScreenSize(width, height);
        view_ = std::make_unique<OffscreenView>(run_.log, width, height);
        if (!view_->ok()) {
            error = view_->error;
            view_.reset();
            return false;
        }
        view_->ui.quads.reserve(4096);
        run_.engine.setRenderHook([this] {
            view_->draw(run_.engine);
            const Renderer::Stats stats = view_->renderer->lastFrame();
            drawn_.frames += 1;
            drawn_.drawCalls += stats.drawCalls;
            drawn_.triangles += stats.triangles;
        });
        return true;
    }
    /// Sets up a run of this saved stage, starts it and drives it for warmFrames.
    void playStage(int stage, int warmFrames = 60) {
        stage_ = stage;
        restart();
        for (int i = 0; i < warmFrames; ++i) frame();
    }
    /// One frame; true when it was a Playing frame of the stage from start to end. A run that
    /// ended gets one more frame (the built-in player sees the end) and is set up and started again.
    bool frame() {
        run_.engine.frame(1.0 / 60.0);
        if (game().m_gameState == GameState::Playing) return true;
        run_.engine.frame(1.0 / 60.0);
        restart();
        return false;
    }
    /// The mean wall time of n Playing frames (others are run but not counted), less the built-in
    /// player's own thinking, and the seconds of Bullet's ticks in them.
    struct Timing {
        double frameSeconds = 0, bulletSeconds = 0;
    };
    Timing timeFrames(int n) {
        Timing t;
        for (int counted = 0; counted < n;) {
            const double bulletBefore = run_.physics->bulletSeconds(), playerBefore = playerSeconds_;
            const Clock::time_point start = Clock::now();
            const bool playing = frame();
            const double seconds = secondsSince(start) - (playerSeconds_ - playerBefore);
            if (!playing) continue;
            t.frameSeconds += seconds;
            t.bulletSeconds += run_.physics->bulletSeconds() - bulletBefore;
            ++counted;
        }
        t.frameSeconds /= n;
        t.bulletSeconds /= n;
        return t;
    }

    /// The same over whole runs: each run set up afresh and timed from its first Playing frame to
    /// its end (cleared or failed), so every floor the built-in player reaches counts. frames is
    /// the number of Playing frames timed.
    Timing timeWholeRuns(int runs, int& frames) {
        Timing t;
        frames = 0;
        constexpr int kLongestRun = 60 * 60 * 5;  // frames; a run that never ends stops here
        for (int r = 0; r < runs; ++r) {
            restart();
            for (int n = 0; n < kLongestRun; ++n) {
                const double bulletBefore = run_.physics->bulletSeconds(), playerBefore = playerSeconds_;
                const Clock::time_point start = Clock::now();
                const bool playing = frame();
                if (!playing) break;
                t.frameSeconds += secondsSince(start) - (playerSeconds_ - playerBefore);
                t.bulletSeconds += run_.physics->bulletSeconds() - bulletBefore;
                ++frames;
            }
        }
        if (frames > 0) {
            t.frameSeconds /= frames;
            t.bulletSeconds /= frames;
        }
        return t;
    }

    /// Takes the built-in player off (on: back at the controls) and every obstacle off the tower, so
    /// a run drives on untouched and the frames are the game's alone.
    void driveAlone() {
        playerOn_ = false;
        for (ObjectHandle h : game().pools().obstacles())
            if (SceneObject* o = game().engine().resolve(h)) o->setActive(false);
    }

    /// Frames drawn since the last call, with their draw calls and triangles in all.
    struct Drawn {
        double frames = 0, drawCalls = 0, triangles = 0;
    };
    Drawn takeDrawn() {
        const Drawn d = drawn_;
        drawn_ = {};
        return d;
    }

    GameController& game() { return *run_.game(); }
    Engine& engine() { return run_.engine; }
    OffscreenView* view() { return view_.get(); }
    int stage() const { return stage_; }
    /// The last stage of the game's stage table.
    int lastStage() { return static_cast<int>(game().tower().stagePatterns().size()) - 1; }

private:
    // The game's own restart, which also puts the car back at the start (a level setup alone
    // leaves it where the last run ended).
    void restart() {
        run_.store.setInt(Values::stage, stage_);
        game().TapToRestartClick();
        game().TapToPlayClick();
    }

    GameRuntime run_;
    Autoplay player_;
    std::unique_ptr<OffscreenView> view_;
    int stage_ = 1;
    double playerSeconds_ = 0;  ///< wall time inside the built-in player
    bool playerOn_ = true;
    Drawn drawn_;
};

} // namespace rr::bench
