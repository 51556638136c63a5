/*
 * Runs the game-over screen as a small step machine and handles the revive that can follow it.
 * Opening the screen sets the first step and starts a routine that works through one step per
 * frame end until it is done; the late-frame update reads the same step to time the restart
 * button. A granted revive raises a flag and, after a short wait, has the controller set the stage
 * up again. The flag stays up through that run until its own game-over screen uses and clears it.
 * The controller must already be in EndFail for a revive to be accepted.
 */
#include "game/flow/GameOver.h"

#include "engine/base/DecimalText.h"
#include "engine/base/Rounding.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/flow/Widgets.h"
#include "game/names/RunStats.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

// The panel's bar refills at this many bar lengths a second.
constexpr float kBarRefillRate = 1.2f;
constexpr float kRestartDelay = 2;
constexpr double kReviveSetupDelay = 0.5;

} // namespace

void GameOver::open() {
    Engine& e = game_.engine();
    if (auto* stats = e.service<RunStats>()) ++stats->runsFailed;
    if (SceneObject* panel = e.resolve(parts.panel)) panel->setActive(true);
    game_.playOverMusic(failSound);
    game_.hideScoreAndProgress();
    // Set before the routine starts, because steps() begins from whatever step is stored.
    step_ = Step::EndFail;
    // An earlier run of the routine may still be waiting; two at once would both advance step_ and
    // the bar.
    game_.stopRoutine("GameOverCoroutine");
    game_.startRoutine("GameOverCoroutine", steps());
}

void GameOver::close() {
    Engine& e = game_.engine();
    SceneObject* panel = e.resolve(parts.panel);
    // Without the panel the restart button and the bar are left as they are too.
    if (!panel) return;
    panel->setActive(false);
    if (auto* image = panel->getComponent<ui::Image>()) image->color = {0, 0, 0, 0};
    if (SceneObject* restart = e.resolve(parts.restartButton)) restart->setActive(false);
    if (ui::Slider* bar = e.resolve(parts.panelBar)) bar->object().setActive(false);
}

// Each pass handles one case and then waits for the end of the frame, so a step set here is acted
// on a frame later. The bar is resolved anew on every pass.
Routine GameOver::steps() {
    Engine& e = game_.engine();
    SceneObject* panel = e.resolve(parts.panel);
    for (;;) {
        ui::Slider* panelBar = e.resolve(parts.panelBar);
        SceneObject* barObject = panelBar ? &panelBar->object() : nullptr;
        const float reached = game_.progressBar().barValue(e);
        switch (step_) {
        case Step::EndFail:
            if (auto* image = panel ? panel->getComponent<ui::Image>() : nullptr) image->color = {0, 0, 0, 0.7f};
            step_ = Step::ProgressStart;
            break;
        case Step::ProgressStart:
            step_ = Step::ProgressWait;
            if (panelBar) panelBar->setValue(0);
            switchActive(barObject, true);
            break;
        case Step::ProgressWait: {
            // Without a bar the shown value equals the target, so the wait ends at once. With a
            // target of 0.5 and frames of 0.1 s the bar goes 0.12, 0.24, 0.36, 0.48, 0.60, and the
            // next pass sets it back to exactly 0.5.
            const float shown = panelBar ? panelBar->value() : reached;
            if (shown >= reached) {
                step_ = Step::ProgressDone;
                if (panelBar) panelBar->setValue(reached);
            } else if (panelBar) {
                panelBar->setValue(shown + static_cast<float>(e.deltaTime()) * kBarRefillRate);
            }
            break;
        }
        case Step::ProgressDone:
            step_ = Step::ShowDialog;
            break;
        case Step::ShowDialog: {
            KeyValueStore* s = e.service<KeyValueStore>();
            game_.game_stage = s ? s->getInt(Values::stage, 1) : 1;
            // A revived run (outside the debug panel's revive test) is offered the restart at once.
            const bool atOnce = (revived_ && !game_.debugPanel().reviveTestOn()) ||
                                (game_.GetCurrentFloor() == 1 && game_.GetCurrentBonusFloor() == 1);
            // The button also shows at once when both floor counters stand at 1. Otherwise it is
            // hidden here and frameStep() brings it up after the delay.
            if (SceneObject* restart = e.resolve(parts.restartButton)) restart->setActive(atOnce);
            // Cleared only after atOnce has read it. Left set, it would make frameStep() return
            // early and the delayed button would never show.
            revived_ = false;
            switchActive(barObject, true);
            if (ui::Text* cleared = e.resolve(parts.clearedText)) switchActive(&cleared->object(), true);
            if (panelBar) panelBar->setValue(reached);
            sinceComplete_ = 0;
            // Saved by the next level setup.
            if (s) s->addInt(Values::achievementDied, 1);
            game_.social().reportAchievements();
            step_ = Step::Done;
            break;
        }
        case Step::Done:
        case Step::None:
            co_return;
        }
        co_await endOfFrame();
    }
}

// The text is refreshed on every call, whatever the step; only the button's timer waits for the
// screen to be done. A progress of 0.4567 reads "45.7%  Cleared ".
void GameOver::frameStep(float progress) {
    Engine& e = game_.engine();
    if (ui::Text* cleared = e.resolve(parts.clearedText)) {
        const float percent = progress * 100.0f;
        cleared->setText(decimalText(roundTo(static_cast<double>(percent), 1)) + "%  Cleared ");
    }
    // A revive granted on this screen stops the timer, so the restart button does not pop up while
    // the new setup is pending.
    if (revived_ || step_ != Step::Done) return;
    sinceComplete_ += static_cast<float>(e.deltaTime());
    SceneObject* restart = e.resolve(parts.restartButton);
    if (restart && !restart->activeSelf() && sinceComplete_ > kRestartDelay) restart->setActive(true);
}

void GameOver::grantRevive() {
    Engine& e = game_.engine();
    if (game_.m_gameState != GameState::EndFail) {
        e.log().write("GAME", "revive video rewarded after the game-over screen closed; no revive");
        return;
    }
    if (auto* analytics = e.service<Analytics>()) analytics->logEvent("Die_RewardedAds");
    // Raised before the wait, not after it, so that the timer stops at once and IsRevived() is
    // true when the setup runs.
    revived_ = true;
    game_.startRoutine("AfterAdClose", setUpRevive());
}

Routine GameOver::setUpRevive() {
    co_await seconds(kReviveSetupDelay);
    // The player may have restarted meanwhile; a run under way is not set up again.
    if (game_.m_gameState != GameState::EndFail) co_return;
    // The same two calls as GameController::setUpStageAgain(), but the revive flag is kept, which
    // is what sets this setup apart from a plain restart.
    game_.InitializeGame();
    if (CharacterControl* c = game_.car()) c->InitializeCharacter();
}

} // namespace rr
