#pragma once
// The game-over screen and the revive: the panel darkens, its own bar replays the run's progress,
// the cleared share shows, the death is counted and, two seconds after the screen is complete,
// the restart button shows. A revive (the die-chance video watched on this screen) sets the stage
// up again keeping the floors already passed. Owned by the game controller; the scene hands it its
// widgets.

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class AudioSource;
class GameController;

namespace ui {
class Image;
class Slider;
class Text;
} // namespace ui

/// The game-over panel's widgets, handed over by the scene that builds them.
struct GameOverParts {
    ObjectHandle panel{};                     ///< the panel, an image darkened when it opens
    ObjectHandle restartButton{};
    ComponentHandle<ui::Slider> panelBar{};   ///< replays the progress the run reached
    ComponentHandle<ui::Text> clearedText{};  ///< "40%  Cleared "
};

class GameOver {
public:
    /// Steps of the screen, one a frame at the end of the frame.
    enum class Step : int { None = 0, EndFail = 1, ProgressStart = 2, ProgressWait = 3, ProgressDone = 4, ShowDialog = 5, Done = 6 };

    /// Seconds the continue button offers the revive for.
    static constexpr float kReviveOfferSeconds = 5;

    explicit GameOver(GameController& game) : game_(game) {}

    GameOverParts parts;             ///< set by the scene
    AudioSource* failSound = nullptr;  ///< taken at scene start

    /// The run ended on an obstacle: the panel opens and its steps start.
    void open();
    /// The screen's part of every late frame: the cleared share of `progress` and the delayed restart.
    void frameStep(float progress);
    /// Hides the panel, clears its colour and its restart button and bar (level setup).
    void close();

    Step step() const { return step_; }
    /// True once the screen's steps are done.
    bool complete() const { return step_ == Step::Done; }

    /// True while the stage set up is a revive (until its game-over screen shows).
    bool revived() const { return revived_; }
    /// A restart, a stage built again: the run is not a revive.
    void forgetRevive() { revived_ = false; }
    /// The die-chance video was watched: on this screen it revives the run, whose stage is set up
    /// again half a second later; a reward after the screen closed is ignored.
    void grantRevive();

private:
    template <class>
    friend struct PrivateAccess;  // checks from outside (engine/base/PrivateAccess.h)

    Routine steps();
    Routine setUpRevive();

    GameController& game_;
    Step step_ = Step::None;
    float sinceComplete_ = 0;  ///< seconds since the steps finished
    bool revived_ = false;
};

} // namespace rr
