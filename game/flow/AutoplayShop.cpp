/*
 * Plays one shopping trip as a chain of button presses spread over frames. leaveForShop starts it
 * by pressing the game's shop button; step, called each frame, then advances step_ from Arrive to
 * Return, acting at most once a call. next() moves the chain on and restarts both clocks: since_
 * limits how long a step may last, lastPress_ spaces the presses. Picking, buying and equipping
 * are read back from the shop or the store, so a press without effect is tried again.
 */
#include "game/flow/AutoplayShop.h"

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/shop/Catalogue.h"
#include "game/shop/ShopController.h"

namespace rr {

namespace {

constexpr double kSettle = 0.3;    // seconds after a press before the next one
constexpr double kGiveUp = 6.0;    // seconds a step may take

bool pressObject(SceneObject* o) { return ui::pressButton(o); }

} // namespace

// car_ and step_ change only after the shop button took the press, so a refused press leaves the
// player free to try again at the next call.
bool AutoplayShop::leaveForShop(Engine& engine, GameController& game) {
    const KeyValueStore* store = engine.service<KeyValueStore>();
    if (!store || step_ != Step::None) return false;
    const int car = cheapestAffordableCar(*store);
    if (car < 0 || !pressObject(engine.resolve(game.btnShop))) return false;
    car_ = car;
    next(engine, Step::Arrive);
    return true;
}

void AutoplayShop::next(Engine& engine, Step step) {
    step_ = step;
    since_ = lastPress_ = engine.time();
}

void AutoplayShop::step(Engine& engine, const Say& say) {
    if (step_ == Step::None) return;
    const double waited = engine.time() - since_;
    ShopController* shop = liveShop(engine);
    KeyValueStore* store = engine.service<KeyValueStore>();
    if (step_ == Step::Return) {
        // Through the loading scene; the visit ends when the game scene has its controller again.
        GameController* game = liveController(engine);
        if (game && game->isActiveAndEnabled() && !shop) step_ = Step::None;
        return;
    }
    if (!shop || !store || !shop->isActiveAndEnabled()) {
        if (waited > kGiveUp) step_ = Step::None;  // the shop never came
        return;
    }
    const bool settled = shop->swapState == ShopController::Swap::None && engine.time() - lastPress_ >= kSettle;
    // Repeated presses renew lastPress_ but not since_, so retries cannot stretch a step past
    // kGiveUp. Leave is exempt: it is where a failed purchase ends up, and it keeps pressing the
    // play button.
    if (waited > kGiveUp && step_ != Step::Leave) {
        say("shop: could not buy car " + std::to_string(car_) + "; back to play");
        next(engine, Step::Leave);
        return;
    }
    if (!settled) return;
    switch (step_) {
    case Step::Arrive:
        next(engine, Step::OpenList);
        break;
    case Step::OpenList: {
        // Tab 0 serves car numbers up to kNormalLimitNumber, tab 1 those up to kUniqueLimitNumber,
        // tab 2 the rest.
        const int list = car_ <= kNormalLimitNumber ? 0 : car_ <= kUniqueLimitNumber ? 1 : 2;
        pressObject(shop->tabs[static_cast<std::size_t>(list)].button);
        lastPress_ = engine.time();
        next(engine, Step::Pick);
        break;
    }
    case Step::Pick:
        if (shop->selectNumber == car_) next(engine, Step::Buy);
        else if (pressObject(shop->entry(car_))) lastPress_ = engine.time();
        break;
    case Step::Buy:
        if (isCarOwned(*store, car_)) {
            say("shop: bought car " + std::to_string(car_) + ", " + std::to_string(store->getInt(Values::gem)) + " gems left");
            next(engine, Step::Equip);
        } else if (pressObject(shop->purchaseButton)) {
            lastPress_ = engine.time();
        }
        break;
    case Step::Equip:
        if (store->getInt(Values::characterIndex) == car_) {
            say("shop: driving car " + std::to_string(car_));
            next(engine, Step::Leave);
        } else if (pressObject(shop->entry(car_))) {
            lastPress_ = engine.time();
        }
        break;
    case Step::Leave:
        if (pressObject(shop->playButton)) next(engine, Step::Return);
        break;
    default:
        break;
    }
}

} // namespace rr
