#pragma once
// The clear screen: the run's gems counted up, the offer to double them, the gem images flying
// into the gem counter, the reward stored and the next stage set up. Owned by the game controller;
// the scene hands it its widgets.

#include <string_view>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class AudioSource;
class GameController;

namespace ui {
class Text;
} // namespace ui

/// The clear panel's widgets and the gem counter, handed over by the scene that builds them.
struct ClearScreenParts {
    ObjectHandle panel{};                     ///< the clear panel
    ComponentHandle<ui::Text> title{};        ///< "STAGE CLEAR!"
    ObjectHandle claimButton{};
    ComponentHandle<ui::Text> claimText{};
    ObjectHandle doubleHint{};                ///< shown once the count-up has finished
    ObjectHandle countDisplay{};
    ComponentHandle<ui::Text> counter{};      ///< the count-up
    ObjectHandle doubleButton{};
    ComponentHandle<ui::Text> doubleLabel{};  ///< "12 x 2 = 24"
    ComponentHandle<AudioSource> tick{};      ///< each count's tick
    ObjectHandle gemCounter{};                ///< the balance at the top of the screen
    ObjectHandle gemImages{};                 ///< the flying gem images, one a gem
};

class ClearScreen {
public:
    /// Steps of the screen, one a late frame.
    enum class Step : int {
        None = 0, ShowDialog = 1, GemIncrease = 2, Wait = 3, DoubleReward = 4,
        GemUprise = 5, SaveData = 6, SaveDelay = 7, NextLevel = 8, Done = 9,
    };

    explicit ClearScreen(GameController& game) : game_(game) {}

    ClearScreenParts parts;    ///< set by the scene
    bool payDebugGems = false;  ///< scene: the screen pays debugGems instead of the collected gems
    int debugGems = 0;          ///< scene

    /// Level setup: the gem images back and hidden, the screen at its first step.
    void reset();
    /// One step of the screen.
    void frameStep();
    /// Shows the panel.
    void showPanel();
    /// Hides the panel (level setup).
    void hidePanel();
    /// The panel's title and the claim button's text.
    void setTexts(std::string_view title, std::string_view claim);

    /// The claim button: the gem images fly and the reward is paid.
    void claim();
    /// The double button: asks the ad manager for the doubling video.
    void askForDouble();
    /// The doubling video's reward: it doubles the stage's gems only while the screen still
    /// offers the double; a reward that arrives later (the claim taken, another run under way) is
    /// ignored, so it can never disturb the next clear screen.
    void doubleGranted();

    Step step() const { return step_; }
    /// True once the doubling was granted on this screen.
    bool rewarded() const { return rewarded_; }

private:
    void resetPanel();
    void payStageReward();
    void advanceStage();
    void playTick() const;
    void setCounter(int shown) const;
    Routine countUp(int number);
    Routine countOnDoubled(int count);
    Routine spawnGems(int count);
    Routine saveDelay();

    GameController& game_;
    Step step_ = Step::None;
    bool rewarded_ = false;
    bool rewardPaid_ = false;  ///< this screen has stored its reward
};

} // namespace rr
