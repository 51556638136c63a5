// The run's two loops: the late frame update (progress bar, banner, end-of-run steps) and the
// end-of-frame routine (quit dialog, obstacle release sweep, frame count); and the buttons of the
// tap-to-play panel and the quit dialog.

#include <array>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "game/flow/GameController.h"
#include "game/flow/ProgressBar.h"
#include "game/services/AdManager.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

// onLateUpdate asks on each frame; the early return lets only a change through to the ad manager.
void GameController::requestBanner(bool show) {
    if (isBannerShowing == show) return;
    isBannerShowing = show;
    if (AdManager* ads = findAdManager(engine())) {
        if (show)
            ads->showBanner();
        else
            ads->hideBanner();
    }
}

void GameController::updateProgressBar() {
    CharacterControl* c = car();
    if (m_isTestingLevel || !c) return;
    // At exactly 0 the bar keeps its last value instead of being recomputed.
    if (c->GetProgressPercentage() == 0.0f) return;
    int floor = isBonusStage() ? bonus_->currentFloor() : tower_->floorNumber();
    progressBar_.show(engine(), c->GetProgressPercentage(), floor);
}

// Runs one step of the current state per frame. A cleared run passes from EndSuccess through
// SHOW_CLEAR_UI to WAIT_FOR_INPUT, while Ready and EndFail are left by code outside this switch.
void GameController::onLateUpdate() {
    switch (m_gameState) {
    case GameState::Playing:
        // Looked up again on each playing frame, before updateProgressBar reads the car through
        // it.
        if (SceneObject* body = live(m_character)) charController = handleOf(body->getComponent<CharacterControl>());
        updateProgressBar();
        colors_->stepPillarHue();
        requestBanner(false);
        // Only frames in Playing add to this time; waiting and end screens do not.
        m_adsPlayTime += static_cast<float>(engine().deltaTime());
        break;
    case GameState::Ready:
        stageClear_.reset();
        requestBanner(false);
        break;
    case GameState::EndFail:
        gameOver_.frameStep(progressBar_.exact());
        if (!IsRevived()) requestBanner(true);
        break;
    case GameState::EndSuccess:
        // The state moves on once animationStep() returns true, so the panel opens on the next
        // frame at the earliest.
        if (stageClear_.animationStep()) m_gameState = GameState::SHOW_CLEAR_UI;
        requestBanner(true);
        break;
    case GameState::SHOW_CLEAR_UI:
        // This state lasts a single frame, which keeps openPanel() from being called again on each
        // later one.
        stageClear_.openPanel();
        m_gameState = GameState::WAIT_FOR_INPUT;
        break;
    case GameState::WAIT_FOR_INPUT:
        clearScreen_.frameStep();
        break;
    }
    // Published after the switch, so a state change made above is already included.
    publishState();
}

// Starts the run by setting Playing, which the frame update, the sea routine and fixedCoroutine
// all act on. It also hides the start screen that InitializeGame showed and brings up the progress
// bar.
void GameController::TapToPlayClick() {
    // The settings sub-menu icons go transparent; the menu's opening animation fades them in again.
    settings_->foldForRun();
    m_gameState = GameState::Playing;

    SceneObject* models = live(carParent);
    SceneObject* model = models ? models->child(carNumber) : nullptr;
    SceneObject* trail = model ? model->child(5) : nullptr;
    // Level setup switched this trail off; a missing model or trail is skipped.
    if (auto* t = trail ? trail->getComponent<TrailRenderer>() : nullptr) t->setEnabled(true);

    setCanvasChildActive(CanvasChild::TapToPlay, false);
    setCanvasChildActive(CanvasChild::Score, false);
    progressBar_.setShown(engine(), true);
    setCanvasChildActive(CanvasChild::Sound, false);
    setCanvasChildActive(CanvasChild::NoAds, false);
    settings_->setShown(false);
    setCanvasChildActive(CanvasChild::Shop, false);
    setCanvasChildActive(CanvasChild::Gem, false);
    setCanvasChildActive(CanvasChild::Quit, false);
    adFree_->showChanceButton(false);

    if (m_soundStart && soundOn()) m_soundStart->play();
    publishState();
}

void GameController::ResetClick() {}

void GameController::QuitNoButtonClick() { setCanvasChildActive(CanvasChild::Quit, false); }

void GameController::QuitYesButtonClick() { engine().quit(); }

// Loops for as long as the routine runs, one pass per frame. The back button opens the quit dialog
// in whatever state the game is, and opening it leaves m_gameState alone, so a run in progress
// stays in Playing.
Routine GameController::fixedCoroutine() {
    for (;;) {
        if (engine().input().backPressed()) setCanvasChildActive(CanvasChild::Quit, true);
        if (m_gameState == GameState::Playing) {
            // With sound off the sweep still runs, but is handed no pop sound.
            tower_->sweep(soundOn() ? m_soundPop : nullptr);
            // Counts playing frames only; InitializeGame sets it back to 0.
            m_frameCount += 1;
        }
        // Hands control back until the next frame; without it the loop would never return.
        co_await endOfFrame();
    }
}

} // namespace rr
