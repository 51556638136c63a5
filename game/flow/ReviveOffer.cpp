/*
 * Watches the game state each frame and runs a single timed offer per failed run. Outside EndFail
 * everything is rearmed; inside it the offer opens, counts down and closes by timeout or click.
 * The button's active state doubles as the sign that the offer is open.
 */
#include "game/flow/ReviveOffer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/services/AdManager.h"

namespace rr {

bool ReviveOffer::offering() const {
    SceneObject* b = engine().resolve(button);
    return b && b->activeSelf();
}

void ReviveOffer::setOffered(bool on) {
    SceneObject* b = engine().resolve(button);
    if (b && b->activeSelf() != on) b->setActive(on);
}

void ReviveOffer::onUpdate() {
    GameController* gc = engine().resolve(game);
    if (!gc) return;
    if (gc->m_gameState != GameState::EndFail) {
        // Remembered until the run ends: the game-over screen clears the revive flag.
        runWasRevive_ = gc->IsRevived();
        offered_ = false;
        setOffered(false);
        return;
    }
    if (!gc->gameOver().complete() || runWasRevive_) return;
    // offered_ stays true after the button is hidden, so an offer that was taken or ran out does
    // not reopen on the same screen.
    if (!offered_) {
        offered_ = true;
        left_ = GameOver::kReviveOfferSeconds;
        // No real countdown value is -1, so the first text is always written.
        shownSeconds_ = -1;
        setOffered(true);
    } else if (offering()) {
        left_ -= static_cast<float>(engine().deltaTime());
    }
    if (!offering()) return;
    if (left_ <= 0) {
        setOffered(false);
        return;
    }
    // Rounding up shows 5 for 4.2 seconds left, and 0 never appears because the offer closes
    // first.
    const int seconds = static_cast<int>(std::ceil(left_));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        char buf[32];
        std::snprintf(buf, sizeof buf, "CONTINUE  %d", seconds);
        if (ui::Text* t = engine().resolve(countdown)) t->setText(buf);
    }
    if (ui::Image* r = engine().resolve(ring)) r->fillAmount = left_ / GameOver::kReviveOfferSeconds;
}

void ReviveOffer::click() {
    GameController* gc = engine().resolve(game);
    if (!gc || !offering()) return;
    // With no video ready the offer stays open and its time keeps running.
    if (!gc->rewardedVideoReady("DIE_CHANCE")) return;
    setOffered(false);  // the offer is taken
    if (AdManager* ads = findAdManager(engine())) ads->showRevive();
}

} // namespace rr
