#pragma once
// The real game scene (build index 1) for benchmarks: the game's runtime, headless, in a scratch
// data folder, with the first frame (scene start and the first level setup) run.

#include "app/GameRuntime.h"
#include "game/flow/GameController.h"
#include "game/scenes/Scenes.h"

namespace rr::bench {

inline constexpr double kFrameTime = GameRuntime::kFrameTime;

/// The benchmarks' runtime: no font, as their figures have always been taken.
inline GameRuntimeDef benchDef() {
    GameRuntimeDef def = defaultGameRuntimeDef();
    def.font = false;
    return def;
}

struct GameScene : GameRuntime {
    explicit GameScene(const GameRuntimeDef& def = benchDef()) : GameRuntime(def) { loadScene(kGameScene); }

    /// Taps to play and drives on for a second, so the car is on the road with obstacles ahead.
    void startPlaying() {
        game()->TapToPlayClick();
        runFrames(60);
    }
    /// One frame; a run that ended is set up and started again, which the caller leaves untimed.
    bool frameStillPlaying() {
        engine.frame(kFrameTime);
        return game()->m_gameState == GameState::Playing;
    }
    void restart() {
        game()->InitializeGame();
        game()->TapToPlayClick();
    }
};

} // namespace rr::bench
