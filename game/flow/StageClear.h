#pragma once
// The end of a cleared stage: the car spins and shrinks into the finish portal, the portal
// collapses and the warp fires, then the clear panel opens with its texts, analytics and sound.
// The reward screen that follows is the ClearScreen. Owned by the game controller.

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class AudioSource;
class GameController;

class StageClear {
public:
    /// Steps of the end-of-stage animation, one a late frame.
    enum class Step : int { Init = 0, Move = 1, Wait = 2, Effect = 3, Done = 4 };

    explicit StageClear(GameController& game) : game_(game) {}

    ObjectHandle warp{};                  ///< scene: the end-of-stage warp effect
    AudioSource* successSound = nullptr;  ///< taken at scene start

    /// The car reached the portal: the clear is the player's from now (saved as owed: the next
    /// stage and the run's gems, paid by the clear screen or by the next start) and counted.
    void begin();
    /// While the next run waits: the animation's objects back at rest and its step at Init.
    void reset();
    /// One step of the animation; true once it has finished (the clear panel opens next).
    bool animationStep();
    /// Opens the clear panel: success sound, leaderboard, achievements, analytics, the last stage's texts.
    void openPanel();

    Step step() const { return step_; }

private:
    void logStageClear();
    Routine pullIntoPortal();
    Routine collapsePortal();

    GameController& game_;
    Step step_ = Step::Init;
};

} // namespace rr
