// Game over, revive and restart: the game-over screen with its replayed progress bar and cleared
// share, the delayed restart button, the restart with its interstitial decision, and the revive.

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/base/Rounding.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameController.h"
#include "game/flow/Widgets.h"
#include "game/names/RunStats.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

// Children of the game-over panel.
constexpr int kRestartButton = 0;
constexpr int kPanelBar = 2;
constexpr int kClearedText = 3;
// The panel's bar refills at this many bar lengths a second.
constexpr float kBarRefillRate = 1.2f;
constexpr float kRestartDelay = 2;
constexpr double kReviveSetupDelay = 0.5;

} // namespace

void GameController::GameEndFail() {
    // A second obstacle touched in the same crash must not open the screen (and count the death) twice.
    if (m_gameState == GameState::EndFail) return;
    m_gameState = GameState::EndFail;
    if (auto* stats = engine().service<RunStats>()) ++stats->runsFailed;
    setCanvasChildActive(CanvasChild::Fail, true);
    PlayFailSound();
    setCanvasChildActive(CanvasChild::Score, false);
    setCanvasChildActive(CanvasChild::Slider, false);
    UI_STATUS = OVER_UI_STATUS::END_FAIL;
    stopRoutine("GameOverCoroutine");
    startRoutine("GameOverCoroutine", GameOverCoroutine());
    publishState();
}

void GameController::PlayFailSound() {
    if (!soundOn()) return;
    if (m_music) m_music->pause();
    if (m_soundFail) m_soundFail->play();
}

Routine GameController::GameOverCoroutine() {
    SceneObject* panel = canvasChild(CanvasChild::Fail);
    for (;;) {
        ui::Slider* panelBar = sliderOf(childOf(panel, kPanelBar));
        const ui::Slider* mainBar = sliderOf(canvasChild(CanvasChild::Slider));
        const float reached = mainBar ? mainBar->value() : 0.0f;
        switch (UI_STATUS) {
        case OVER_UI_STATUS::END_FAIL:
            if (auto* image = panel ? panel->getComponent<ui::Image>() : nullptr) image->color = {0, 0, 0, 0.7f};
            UI_STATUS = OVER_UI_STATUS::PROGRESS_START;
            break;
        case OVER_UI_STATUS::PROGRESS_START:
            UI_STATUS = OVER_UI_STATUS::PROGRESS_WAIT;
            if (panelBar) panelBar->setValue(0);
            switchActive(childOf(panel, kPanelBar), true);
            break;
        case OVER_UI_STATUS::PROGRESS_WAIT: {
            const float shown = panelBar ? panelBar->value() : reached;
            if (shown >= reached) {
                UI_STATUS = OVER_UI_STATUS::PROGRESS_DONE;
                if (panelBar) panelBar->setValue(reached);
            } else if (panelBar) {
                panelBar->setValue(shown + static_cast<float>(engine().deltaTime()) * kBarRefillRate);
            }
            break;
        }
        case OVER_UI_STATUS::PROGRESS_DONE:
            UI_STATUS = OVER_UI_STATUS::SHOW_DIALOG;
            break;
        case OVER_UI_STATUS::SHOW_DIALOG: {
            KeyValueStore* s = store();
            game_stage = s ? s->getInt(Values::stage, 1) : 1;
            // A revived run (outside the debug panel's revive test) is offered the restart at once.
            const auto* reviveTest = childOf(canvasChild(CanvasChild::Debug), 1);
            const auto* toggle = reviveTest ? reviveTest->getComponentInChildren<ui::Toggle>(true) : nullptr;
            const bool testing = toggle && toggle->isOn();
            const bool atOnce = (m_isRevived && !testing) || (m_indexOfCurrentFloor == 1 && b_indexOfCurrentFloor == 1);
            if (SceneObject* restart = childOf(panel, kRestartButton)) restart->setActive(atOnce);
            m_isRevived = false;
            switchActive(childOf(panel, kPanelBar), true);
            switchActive(childOf(panel, kClearedText), true);
            if (panelBar) panelBar->setValue(reached);
            m_reviveTime = 0;
            // Saved by the next level setup.
            if (s) s->addInt(Values::achievementDied, 1);
            AchievementUpdate();
            UI_STATUS = OVER_UI_STATUS::DONE;
            break;
        }
        case OVER_UI_STATUS::DONE:
        case OVER_UI_STATUS::NONE:
            co_return;
        }
        co_await endOfFrame();
    }
}

void GameController::GameOverScreenStep() {
    SceneObject* panel = canvasChild(CanvasChild::Fail);
    if (ui::Text* cleared = textOf(childOf(panel, kClearedText))) {
        const float percent = gameProgressValue * 100.0f;
        cleared->setText(decimalText(roundTo(static_cast<double>(percent), 1)) + "%  Cleared ");
    }
    if (m_isRevived || UI_STATUS != OVER_UI_STATUS::DONE) return;
    m_reviveTime += static_cast<float>(engine().deltaTime());
    SceneObject* restart = childOf(panel, kRestartButton);
    if (restart && !restart->activeSelf() && m_reviveTime > kRestartDelay) restart->setActive(true);
}

void GameController::TapToRestartClick() {
    if (m_adsPlayCount >= ADS_PLAY_COUNT_MAX && m_adsPlayTime > ADS_PLAY_TIME_MAX) {
        ShowInterstitialAd();
        m_adsPlayCount = 0;
        m_adsPlayTime = 0;
    }
    m_isRevived = false;

    if (CharacterControl* c = car()) {
        c->obstacleObject.clear();
        if (isBonusStage()) {
            if (m_obstaclePool.empty()) InitializeObstaclePool();
        } else {
            c->obstacleObject.insert(c->obstacleObject.end(), m_obstaclePool.begin(), m_obstaclePool.end());
        }
    }

    InitializeGame();
    if (CharacterControl* c = car()) c->InitializeCharacter();

    if (networkReachable(engine()))
        if (auto* analytics = engine().service<Analytics>()) analytics->logEvent("TapToRestartButton");
}

void GameController::ReviveClick() {}

void GameController::ShowReviveAd() {}

void GameController::ReviveAdSuccess() {
    if (auto* analytics = engine().service<Analytics>()) analytics->logEvent("Die_RewardedAds");
    if (m_gameState == GameState::EndFail) m_isRevived = true;
}

Routine GameController::AfterAdClose() {
    co_await seconds(kReviveSetupDelay);
    // The player may have restarted meanwhile; a run under way is not set up again.
    if (m_gameState != GameState::EndFail) co_return;
    InitializeGame();
    if (CharacterControl* c = car()) c->InitializeCharacter();
}

} // namespace rr
