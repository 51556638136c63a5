#pragma once
// The built-in player (--autoplay). Installed as the engine's frame-start hook, it looks at the game
// the way a player does and acts only through the game's input: it presses the tap-to-play button,
// taps the screen centre to jump, and presses the double, claim and restart buttons where the
// run-ending screens offer them. It counts cleared stages and failed runs, reports one line per run
// end and per claimed reward, and asks the engine to quit once it has cleared the stages it was
// asked for and the last one's reward is stored, or when a run has ended and nothing offers a way
// on. Same seed, same taps: it keeps no clock of its own.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/flow/AutoplayModel.h"
#include "game/flow/AutoplayPlanner.h"
#include "game/flow/AutoplayShop.h"
#include "game/level/Section.h"
#include "game/names/GameState.h"

namespace rr {

class CharacterControl;
class Engine;
class GameController;

struct AutoplaySettings {
    int stages = 0;              ///< quit after this many cleared stages; 0 plays on
    double startDelay = 0.5;     ///< seconds the start screen shows before the player taps to play
    double giveUpAfter = 60.0;   ///< seconds after a run's end without a button to go on before quitting
};

class Autoplay {
public:
    /// report receives the progress lines ("stage 3 cleared in 24.1 s"); it may be empty.
    explicit Autoplay(AutoplaySettings settings = {}, std::function<void(const std::string&)> report = {});

    /// One frame's look and taps; call at the start of every frame (engine.setFrameStartHook).
    void frameStart(Engine& engine);

    /// It has cleared the stages asked for, or a run ended with no way on.
    bool finished() const { return finished_; }
    int stagesCleared() const { return stagesCleared_; }
    int runsFailed() const { return runsFailed_; }
    /// Jump taps so far.
    int taps() const { return taps_; }
    /// Frames of the jump taps so far, in order.
    const std::vector<std::uint64_t>& tapFrames() const { return tapFrames_; }

private:
    void changeState(Engine& engine, GameController& game, GameState from, GameState to);
    void afterRun(Engine& engine, GameState state);
    void drive(Engine& engine, GameController& game, CharacterControl& car);
    void trackBuff(double now, const CharacterControl& car);
    bool press(Engine& engine, const char* path);
    void say(const std::string& line) const;
    void finish(Engine& engine, const std::string& why);

    AutoplaySettings settings_;
    std::function<void(const std::string&)> report_;
    autoplay::Planner planner_;
    autoplay::Snapshot snapshot_;

    ObjectHandle game_{};  ///< the controller's object last seen, to notice a new scene
    GameState state_ = GameState::Ready;
    double stateSince_ = 0;
    double runStart_ = 0;
    int runStage_ = 0;
    int lastFloor_ = 0;
    bool finished_ = false;
    bool askedDouble_ = false;  ///< the double button was pressed on this clear screen
    int balanceAtClear_ = 0;         ///< "Gem" when the clear screen opened: the claim is what it grew by
    bool shopAfterClear_ = false;    ///< a reward was just paid: see whether it buys a car
    AutoplayShop shop_;
    int stagesCleared_ = 0;
    int runsFailed_ = 0;
    int taps_ = 0;
    std::vector<std::uint64_t> tapFrames_;

    // The plan in absolute physics-step numbers; taps already handed to the input wait for their step.
    std::vector<std::uint64_t> plan_;
    std::vector<std::uint64_t> issued_;
    autoplay::Demands keepDemands_;
    std::uint64_t planSignature_ = 0;

    Section side_ = Section::Back;  ///< the side being driven and how long it has been
    int sideFloor_ = -1;
    int sideFrames_ = 0;
    int buffSeen_ = 0;
    double buffSince_ = 0;
};

} // namespace rr
