/*
 * Runs the clear screen as a state machine: frameStep acts on step_, while the routines it starts
 * and the button handlers move step_ on. A plain clear goes from the count-up over claim() to
 * GemUprise, SaveData, SaveDelay and NextLevel; a granted doubling takes DoubleReward and a second
 * count-up first, then joins at GemUprise. The gem count travels in the store under USER_GET_GEMS
 * and is read afresh at each step. Done has no way out of its own, so reset() must put the screen
 * back to None before the next clear.
 */
#include "game/flow/ClearScreen.h"

#include <climits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearRules.h"
#include "game/flow/GameController.h"
#include "game/flow/OwedClear.h"
#include "game/flow/Widgets.h"
#include "game/names/Values.h"
#include "game/services/AdManager.h"

namespace rr {

namespace {

constexpr double kCountTick = 0.05;
constexpr double kClaimOfferTick = 0.1;
// Together with the tick above, the claim button comes up to 15 x 0.1 = 1.5 s after the double
// offer.
constexpr int kClaimOfferTicks = 15;
constexpr double kGemSpawnGap = 0.03;
constexpr double kHalfSecond = 0.5;

} // namespace

void ClearScreen::reset() {
    step_ = Step::None;
    // Every image has to end up hidden here, since spawnGems passes over one that is still active.
    if (SceneObject* images = game_.engine().resolve(parts.gemImages)) {
        for (int i = 0; i < images->childCount(); ++i) {
            SceneObject* g = images->child(i);
            g->transform().setLocalPosition({0, 0, 0});
            if (auto* rt = g->getComponent<ui::RectTransform>()) rt->anchoredPosition = {0, 0};
            if (g->activeSelf()) g->setActive(false);
        }
    }
}

void ClearScreen::showPanel() { switchActive(game_.engine().resolve(parts.panel), true); }

void ClearScreen::hidePanel() {
    if (SceneObject* panel = game_.engine().resolve(parts.panel)) panel->setActive(false);
}

void ClearScreen::setTexts(std::string_view title, std::string_view claim) {
    Engine& e = game_.engine();
    if (ui::Text* t = e.resolve(parts.title)) t->setText(title);
    if (ui::Text* t = e.resolve(parts.claimText)) t->setText(claim);
}

void ClearScreen::frameStep() {
    Engine& e = game_.engine();
    KeyValueStore* s = e.service<KeyValueStore>();
    const int gems = s ? s->getInt(Values::USER_GET_GEMS) : 0;
    switch (step_) {
    case Step::None:
        rewardPaid_ = false;
        resetPanel();
        if (payDebugGems && s) {
            // The debug amount replaces the collected count in the store, and the owed clear is
            // changed to match. The local gems still holds the old count, which does no harm
            // because GemIncrease reads the store again in a later step.
            s->setInt(Values::USER_GET_GEMS, debugGems);
            changeOwedGems(*s, debugGems);
        }
        step_ = Step::ShowDialog;
        break;
    case Step::ShowDialog:
        switchActive(e.resolve(parts.gemCounter), true);
        showPanel();
        step_ = Step::GemIncrease;
        break;
    case Step::GemIncrease:
        // Without gems there is no count-up and no double offer. The step stays here until claim()
        // moves it on, and doubleGranted refuses because the step is not Wait.
        if (gems == 0) {
            switchActive(e.resolve(parts.claimButton), true);
            break;
        }
        game_.startRoutine("textCount", countUp(gems));
        // The product is formed as long long, so a count above half of INT_MAX does not overflow
        // in the label.
        if (ui::Text* label = e.resolve(parts.doubleLabel)) label->setText(intText(gems) + " x 2 = " + intText(2LL * gems));
        step_ = Step::Wait;
        break;
    case Step::Wait:
        // countUp may still be in its delay when the doubling is taken in, and it then shows the
        // claim button at its end. This hides the button again for as long as the doubled count
        // runs.
        if (rewarded_) switchActive(e.resolve(parts.claimButton), false);
        break;
    case Step::DoubleReward:
        rewarded_ = true;
        switchActive(e.resolve(parts.doubleButton), false);
        // The doubled amount stops at INT_MAX instead of overflowing; 12 gems give 24.
        game_.startRoutine("textDoubleCount", countOnDoubled(gems > INT_MAX / 2 ? INT_MAX : 2 * gems));
        step_ = Step::Wait;
        break;
    case Step::GemUprise:
        switchActive(e.resolve(parts.claimButton), false);
        game_.startRoutine("spawnGems", spawnGems(gems));
        step_ = Step::Wait;
        break;
    case Step::SaveData:
        // The step changes before the routine starts, because saveDelay goes on only while step_
        // is SaveDelay.
        step_ = Step::SaveDelay;
        payStageReward();
        game_.startRoutine("saveDelayCoroutine", saveDelay());
        break;
    case Step::SaveDelay:
        // The reward is already stored; the images still flying keep adding to the counter.
        break;
    case Step::NextLevel:
        // Both fields are set ahead of the restart call, so whatever the restart does to this
        // screen is not overwritten afterwards.
        rewarded_ = false;
        step_ = Step::Done;
        advanceStage();
        game_.TapToRestartClick();
        break;
    case Step::Done:
        break;
    }
}

// Every clear screen opens from its own values: a doubled clear ends without the claim button's
// press, which leaves the counter and the double hint of that clear on the panel.
void ClearScreen::resetPanel() {
    Engine& e = game_.engine();
    for (ObjectHandle h : {parts.claimButton, parts.doubleHint, parts.countDisplay, parts.doubleButton})
        switchActive(e.resolve(h), false);
    setCounter(0);
}

void ClearScreen::setCounter(int shown) const {
    if (ui::Text* counter = game_.engine().resolve(parts.counter)) counter->setText(intText(shown));
}

void ClearScreen::playTick() const {
    if (AudioSource* tick = game_.engine().resolve(parts.tick); tick && game_.soundOn()) tick->play();
}

// The stored balance is the balance before the reward plus the reward, once, however many of the
// flying images have reached the counter (on a slow frame rate some are still on their way). The
// reward and the stage advance the clear saved as owed are one save.
void ClearScreen::payStageReward() {
    KeyValueStore* s = game_.engine().service<KeyValueStore>();
    // Without a store the flag stays false, as nothing has been paid.
    if (rewardPaid_ || !s) return;
    rewardPaid_ = true;
    // After a doubling this is already the doubled count, because countOnDoubled stores it before
    // the payout steps begin.
    const int reward = s->getInt(Values::USER_GET_GEMS);
    game_.social().addEarnedGems(reward);
    settleOwedClear(*s, reward);
}

void ClearScreen::advanceStage() {
    // The stage in memory moves on even without a store; the restart that follows builds from it.
    game_.game_stage = stageAfterClear(game_.game_stage);
    if (KeyValueStore* s = game_.engine().service<KeyValueStore>()) {
        s->setInt(Values::stage, game_.game_stage);
        s->save();
    }
}

void ClearScreen::askForDouble() {
    if (AdManager* ads = findAdManager(game_.engine())) ads->showDoubleReward();
}

void ClearScreen::doubleGranted() {
    SceneObject* doubleButton = game_.engine().resolve(parts.doubleButton);
    // step_ is also Wait while the first count runs and while the images fly, so the step alone
    // does not prove an offer. The double button does: countUp shows it when the count is over,
    // and claim() hides it.
    const bool onOffer = game_.m_gameState == GameState::WAIT_FOR_INPUT && step_ == Step::Wait && !rewarded_ &&
                         doubleButton && doubleButton->activeSelf();
    if (!onOffer) {
        game_.engine().log().write("GAME", "a doubling reward arrived when the clear screen no longer offered it; ignored");
        return;
    }
    step_ = Step::DoubleReward;
}

void ClearScreen::claim() {
    // Once the doubling is granted (even if this frame has not taken it in yet) its own count-up
    // goes on to the payout.
    if (rewarded_ || step_ == Step::DoubleReward) return;
    step_ = Step::GemUprise;
    Engine& e = game_.engine();
    for (ObjectHandle h : {parts.claimButton, parts.doubleHint, parts.countDisplay, parts.doubleButton})
        switchActive(e.resolve(h), false);
}

// The routines resolve the widgets again after every wait: the scene may have gone in between.
Routine ClearScreen::countUp(int number) {
    Engine& e = game_.engine();
    // Shows 0 up to and including number, one value a tick: 12 gems take 13 ticks of 0.05 s, about
    // 0.65 s.
    for (int shown = 0;; ++shown) {
        if (step_ == Step::DoubleReward) {
            setCounter(number);
            co_return;
        }
        if (shown > number) break;
        if (shown == 0) switchActive(e.resolve(parts.countDisplay), true);
        playTick();
        setCounter(shown);
        co_await seconds(kCountTick);
    }
    switchActive(e.resolve(parts.doubleButton), true);
    switchActive(e.resolve(parts.doubleHint), true);
    for (int i = 0; i < kClaimOfferTicks && step_ != Step::DoubleReward; ++i) co_await seconds(kClaimOfferTick);
    switchActive(e.resolve(parts.claimButton), true);
}

Routine ClearScreen::countOnDoubled(int count) {
    KeyValueStore* s = game_.engine().service<KeyValueStore>();
    // Goes on from the count stored so far, so 12 doubled to 24 shows 12 to 24 and does not start
    // again at 0.
    for (int shown = s ? s->getInt(Values::USER_GET_GEMS) : 0;; ++shown) {
        if (shown > count) {
            if (s) {
                // Stored before the step becomes GemUprise, because frameStep passes the stored
                // value to spawnGems and payStageReward reads it once more.
                s->setInt(Values::USER_GET_GEMS, count);
                s->save();
            }
            co_await seconds(1);
            step_ = Step::GemUprise;
            co_return;
        }
        playTick();
        setCounter(shown);
        co_await seconds(kCountTick);
    }
}

Routine ClearScreen::spawnGems(int count) {
    Engine& e = game_.engine();
    SceneObject* images = e.resolve(parts.gemImages);
    const int available = images ? images->childCount() : 0;
    Random& random = e.random();
    // The number of images limits only what is seen. With 12 gems and enough images, the gaps take
    // 12 x 0.03 = 0.36 s, and the waits after the loop add 1.03 s before SaveData.
    for (int n = 0; n < count && n < available; ++n) {
        images = e.resolve(parts.gemImages);
        SceneObject* image = images ? images->child(n) : nullptr;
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
    step_ = Step::SaveData;
}

Routine ClearScreen::saveDelay() {
    // Two waits of half a second pass before count reaches 2 and the next level is due. If the
    // step changes meanwhile, as reset() does, the loop ends without advancing the stage.
    for (int count = 0; step_ == Step::SaveDelay; ++count) {
        if (count > 1) {
            step_ = Step::NextLevel;
            co_return;
        }
        co_await seconds(kHalfSecond);
    }
}

} // namespace rr
