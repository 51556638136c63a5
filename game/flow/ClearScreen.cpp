// The clear screen: the run's gems counted up, the offer to double them, the gem images flying
// into the counter, the reward stored and the next stage set up.

#include <climits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ClearRules.h"
#include "game/flow/GameController.h"
#include "game/flow/OwedClear.h"
#include "game/flow/Widgets.h"
#include "game/names/Values.h"
#include "game/services/AdManager.h"

namespace rr {

namespace {

// Children of the clear panel.
constexpr int kClaimButton = 1;
constexpr int kDoubleHint = 2;
constexpr int kCountDisplay = 3;
constexpr int kDoubleButton = 4;

constexpr double kCountTick = 0.05;
constexpr double kClaimOfferTick = 0.1;
constexpr int kClaimOfferTicks = 15;
constexpr double kGemSpawnGap = 0.03;
constexpr double kHalfSecond = 0.5;

} // namespace

void GameController::ClearScreenStep() {
    KeyValueStore* s = store();
    const int gems = s ? s->getInt(Values::USER_GET_GEMS) : 0;
    SceneObject* panel = canvasChild(CanvasChild::Success);
    switch (CLEAR_UI_STATUS) {
    case ClearUI_STATUS::NONE:
        m_rewardPaid = false;
        resetClearPanel(panel);
        if (isClearDebugmode && s) {
            s->setInt(Values::USER_GET_GEMS, DebugNumber);
            changeOwedGems(*s, DebugNumber);
        }
        CLEAR_UI_STATUS = ClearUI_STATUS::SHOW_DIALOG;
        break;
    case ClearUI_STATUS::SHOW_DIALOG:
        switchActive(canvasChild(CanvasChild::Gem), true);
        switchActive(panel, true);
        CLEAR_UI_STATUS = ClearUI_STATUS::GEM_INCREASE;
        break;
    case ClearUI_STATUS::GEM_INCREASE:
        if (gems == 0) {
            switchActive(childOf(panel, kClaimButton), true);
            break;
        }
        startRoutine("textCount", textCount(gems));
        if (ui::Text* label = textOf(childOf(panel, kDoubleButton)))
            label->setText(intText(gems) + " x 2 = " + intText(2LL * gems));
        CLEAR_UI_STATUS = ClearUI_STATUS::WAIT;
        break;
    case ClearUI_STATUS::WAIT:
        if (isRewarded) switchActive(childOf(panel, kClaimButton), false);
        break;
    case ClearUI_STATUS::DOUBLE_REWARD:
        isRewarded = true;
        switchActive(childOf(panel, kDoubleButton), false);
        startRoutine("textDoubleCount", textDoubleCount(gems > INT_MAX / 2 ? INT_MAX : 2 * gems));
        CLEAR_UI_STATUS = ClearUI_STATUS::WAIT;
        break;
    case ClearUI_STATUS::GEM_UPRISE:
        switchActive(childOf(panel, kClaimButton), false);
        startRoutine("spawnGems", spawnGems(gems));
        CLEAR_UI_STATUS = ClearUI_STATUS::WAIT;
        break;
    case ClearUI_STATUS::SAVE_DATA:
        CLEAR_UI_STATUS = ClearUI_STATUS::SAVE_DELAY;
        payStageReward();
        startRoutine("saveDelayCoroutine", saveDelayCoroutine());
        break;
    case ClearUI_STATUS::SAVE_DELAY:
        // The reward is already stored; the images still flying keep adding to the counter.
        break;
    case ClearUI_STATUS::NEXT_LEVEL:
        isRewarded = false;
        CLEAR_UI_STATUS = ClearUI_STATUS::DONE;
        advanceStage();
        TapToRestartClick();
        break;
    case ClearUI_STATUS::DONE:
        break;
    }
}

// Every clear screen opens from its own values: a doubled clear ends without the claim button's
// press, which leaves the counter and the double hint of that clear on the panel.
void GameController::resetClearPanel(SceneObject* panel) {
    for (int i = kClaimButton; i <= kDoubleButton; ++i) switchActive(childOf(panel, i), false);
    if (ui::Text* counter = textOf(childOf(panel, kCountDisplay))) counter->setText("0");
}

// The stored balance is the balance before the reward plus the reward, once, however many of the
// flying images have reached the counter (on a slow frame rate some are still on their way). The
// reward and the stage advance the clear saved as owed are one save.
void GameController::payStageReward() {
    KeyValueStore* s = store();
    if (m_rewardPaid || !s) return;
    m_rewardPaid = true;
    const int reward = s->getInt(Values::USER_GET_GEMS);
    AddEarnedGems(reward);
    settleOwedClear(*s, reward);
}

void GameController::advanceStage() {
    game_stage = stageAfterClear(game_stage);
    if (KeyValueStore* s = store()) {
        s->setInt(Values::stage, game_stage);
        s->save();
    }
}

void GameController::DoubleRewardVideoShow() {
    if (AdManager* ads = findAdManager(engine())) ads->ShowDoubleRewardAds();
}

void GameController::DoubleRewardGranted() {
    SceneObject* doubleButton = childOf(canvasChild(CanvasChild::Success), kDoubleButton);
    const bool onOffer = m_gameState == GameState::WAIT_FOR_INPUT && CLEAR_UI_STATUS == ClearUI_STATUS::WAIT &&
                         !isRewarded && doubleButton && doubleButton->activeSelf();
    if (!onOffer) {
        engine().log().write("GAME", "a doubling reward arrived when the clear screen no longer offered it; ignored");
        return;
    }
    CLEAR_UI_STATUS = ClearUI_STATUS::DOUBLE_REWARD;
}

void GameController::GetGemsClick() {
    // Once the doubling is granted (even if this frame has not taken it in yet) its own count-up
    // goes on to the payout.
    if (isRewarded || CLEAR_UI_STATUS == ClearUI_STATUS::DOUBLE_REWARD) return;
    CLEAR_UI_STATUS = ClearUI_STATUS::GEM_UPRISE;
    SceneObject* panel = canvasChild(CanvasChild::Success);
    for (int i = kClaimButton; i <= kDoubleButton; ++i) switchActive(childOf(panel, i), false);
}

// The routines look the panel up again after every wait: the scene may have gone in between.
Routine GameController::textCount(int number) {
    for (int shown = 0;; ++shown) {
        SceneObject* panel = canvasChild(CanvasChild::Success);
        ui::Text* counter = textOf(childOf(panel, kCountDisplay));
        if (CLEAR_UI_STATUS == ClearUI_STATUS::DOUBLE_REWARD) {
            if (counter) counter->setText(intText(number));
            co_return;
        }
        if (shown > number) break;
        if (shown == 0) switchActive(childOf(panel, kCountDisplay), true);
        if (AudioSource* tick = engine().resolve(clear_textCountSound); tick && soundOn()) tick->play();
        if (counter) counter->setText(intText(shown));
        co_await seconds(kCountTick);
    }
    switchActive(childOf(canvasChild(CanvasChild::Success), kDoubleButton), true);
    switchActive(childOf(canvasChild(CanvasChild::Success), kDoubleHint), true);
    for (int i = 0; i < kClaimOfferTicks && CLEAR_UI_STATUS != ClearUI_STATUS::DOUBLE_REWARD; ++i)
        co_await seconds(kClaimOfferTick);
    switchActive(childOf(canvasChild(CanvasChild::Success), kClaimButton), true);
}

Routine GameController::textDoubleCount(int count) {
    KeyValueStore* s = store();
    for (int shown = s ? s->getInt(Values::USER_GET_GEMS) : 0;; ++shown) {
        ui::Text* counter = textOf(childOf(canvasChild(CanvasChild::Success), kCountDisplay));
        if (shown > count) {
            if (s) {
                s->setInt(Values::USER_GET_GEMS, count);
                s->save();
            }
            co_await seconds(1);
            CLEAR_UI_STATUS = ClearUI_STATUS::GEM_UPRISE;
            co_return;
        }
        if (AudioSource* tick = engine().resolve(clear_textCountSound); tick && soundOn()) tick->play();
        if (counter) counter->setText(intText(shown));
        co_await seconds(kCountTick);
    }
}

Routine GameController::spawnGems(int count) {
    SceneObject* storage = live(gemStorage);
    const int images = storage ? storage->childCount() : 0;
    Random& random = engine().random();
    for (int n = 0; n < count && n < images; ++n) {
        storage = live(gemStorage);
        SceneObject* image = storage ? storage->child(n) : nullptr;
        if (image && !image->activeSelf()) {
            image->setActive(true);
            const Vec2 at{static_cast<float>(random.range(-200, 200)), static_cast<float>(random.range(-100, 100))};
            if (auto* rt = image->getComponent<ui::RectTransform>()) rt->anchoredPosition = at;
        }
        co_await seconds(kGemSpawnGap);
    }
    // Gems beyond the images are paid all the same; the last images get a second to arrive.
    co_await seconds(1);
    co_await seconds(kGemSpawnGap);
    CLEAR_UI_STATUS = ClearUI_STATUS::SAVE_DATA;
}

Routine GameController::saveDelayCoroutine() {
    for (int count = 0; CLEAR_UI_STATUS == ClearUI_STATUS::SAVE_DELAY; ++count) {
        if (count > 1) {
            CLEAR_UI_STATUS = ClearUI_STATUS::NEXT_LEVEL;
            co_return;
        }
        co_await seconds(kHalfSecond);
    }
}

} // namespace rr
