// The main-screen chance button, the ad-free period it earns and its countdown, the restart's
// interstitial conditions, and the shop and network-dialog buttons.

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/services/Analytics.h"
#include "engine/services/Network.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/names/SceneIndex.h"
#include "game/names/Values.h"
#include "game/services/AdManager.h"

namespace rr {

namespace {

constexpr int kAdFreeReward = 10;  // "NOADS_REWARD" while a period runs

DateTime localTime(const Engine& engine) {
    if (const auto* clock = engine.service<LocalClock>()) return clock->now();
    return localNow();
}

ui::Image* countdownRing(SceneObject* widget) {
    SceneObject* holder = widget ? widget->child(0) : nullptr;
    SceneObject* ring = holder ? holder->child(0) : nullptr;
    return ring ? ring->getComponent<ui::Image>() : nullptr;
}

ui::Text* countdownText(SceneObject* widget) {
    SceneObject* holder = widget ? widget->child(0) : nullptr;
    SceneObject* text = holder ? holder->child(1) : nullptr;
    return text ? text->getComponent<ui::Text>() : nullptr;
}

} // namespace

void GameController::logOnline(std::string_view event) {
    if (!networkReachable(engine())) return;
    if (Analytics* a = engine().service<Analytics>()) a->logEvent(event);
}

void GameController::chanceSetup() {
    const int r = engine().random().range(0, 100);
    const char* text;
    if (r < 26) {
        USER_GET_CHANE_TIME = 3;
        text = "Remove \nAds 3 Min";
    } else if (r <= 94) {
        USER_GET_CHANE_TIME = 1;
        text = "Remove \nAds 1 Min";
    } else {
        USER_GET_CHANE_TIME = 5;
        text = "Remove \nAds 5 Min";
    }
    SceneObject* button = canvasChild(kChanceButtonChild);
    if (!button) return;
    SceneObject* label = button->child(0);
    if (auto* t = label ? label->getComponent<ui::Text>() : nullptr) t->setText(text);
    button->setActive(true);
}

bool GameController::rewardedVideoReady(std::string_view target) {
    if (!networkReachable(engine())) {
        if (SceneObject* dialog = live(networkDialog)) dialog->setActive(true);
        return false;
    }
    AdManager* ads = findAdManager(engine());
    const bool loaded = ads && (target == "DIE_CHANCE" ? ads->isLoadDieChance() : ads->isLoadedMainChance());
    if (loaded) return true;
    if (ads) ads->retryFailedLoad(target);
    if (SceneObject* notice = live(noVideoNotice)) {
        notice->setActive(false);  // shown afresh: its time starts again
        notice->setActive(true);
    }
    return false;
}

void GameController::mainChanceAdsShow() {
    if (!rewardedVideoReady("MAIN_CHANCE")) return;
    if (AdManager* ads = findAdManager(engine())) ads->ShowMainChanceVideo();
}

void GameController::mainAdsSuccess() {
    if (Analytics* a = engine().service<Analytics>()) a->logEvent("main_RewardedAds");
    KeyValueStore* s = store();
    if (!s) return;
    const DateTime now = localTime(engine());
    // A period that still runs is lengthened; otherwise a new one starts now.
    const bool running = s->getInt(Values::NOADS_REWARD) == kAdFreeReward && buffEndTime > now;
    if (!running) buffStartTime = now;
    buffEndTime = (running ? buffEndTime : now) + TimeSpan::fromMinutes(USER_GET_CHANE_TIME);
    s->setString(Values::NOADS_START, buffStartTime.format());
    s->setString(Values::NOADS_END, buffEndTime.format());
    s->setInt(Values::NOADS_REWARD, kAdFreeReward);
    s->save();
    startAdFreeCountdown();
}

void GameController::startAdFreeCountdown() {
    if (SceneObject* timer = live(noAdsBuffObject)) timer->setActive(true);
    stopRoutine("timeScheduler");
    startRoutine("timeScheduler", timeScheduler());
}

void GameController::endAdFreePeriod() {
    if (KeyValueStore* s = store()) {
        s->setInt(Values::NOADS_REWARD, 0);
        s->setString(Values::NOADS_START, "");
        s->setString(Values::NOADS_END, "");
        s->save();
    }
    if (SceneObject* timer = live(noAdsBuffObject); timer && timer->activeSelf()) timer->setActive(false);
}

Routine GameController::timeScheduler() {
    char text[32];
    for (;;) {
        buffTimeSpan = buffEndTime - localTime(engine());
        if (buffTimeSpan.micros <= 0) {
            endAdFreePeriod();
            co_return;
        }
        const int m = buffTimeSpan.minutes();
        const int sec = buffTimeSpan.seconds();
        if (ui::Image* ring = countdownRing(live(noAdsBuffObject))) {
            if (m >= 8)
                ring->color = {0, 0, 1, 1};
            else if (m >= 6)
                ring->color = {0, 1, 0, 1};
            else if (m >= 4)
                ring->color = {255, 128, 0, 1};  // as the colour was authored, not scaled to 0..1
            else if (m >= 2)
                ring->color = {1, 0.9215686f, 0.01568628f, 1};
            else
                ring->color = {1, 0, 0, 1};
            ring->fillAmount = static_cast<float>(sec) / 60.0f * 0.97f;
        }
        if (m == 0)
            std::snprintf(text, sizeof text, "%d s", sec);
        else if (m >= 10)
            std::snprintf(text, sizeof text, "MAX");
        else
            std::snprintf(text, sizeof text, "%dmin", m);
        if (ui::Text* t = countdownText(live(noAdsBuffObject))) t->setText(text);
        co_await seconds(1);
    }
}

void GameController::ShowMainChanceReWards() {}
void GameController::mainNoadsBuffActivator() {}
void GameController::noAdsBuffActivator() {}
void GameController::stopTimeSchedule() {}

void GameController::resetTime() {
    if (KeyValueStore* s = store()) {
        s->setString(Values::NOADS_START, "");
        s->setString(Values::NOADS_END, "");
        s->save();
    }
}

void GameController::ShowInterstitialAd() {
    KeyValueStore* s = store();
    if (s && s->getInt(Values::NOADS_REWARD) == kAdFreeReward) return;
    if (!networkReachable(engine())) return;
    if (AdManager* ads = findAdManager(engine())) ads->ShowInterstitial();
}

void GameController::gotoShop() {
    if (SceneObject* self = engine().findAny("GameController")) engine().destroy(self);
    engine().loadScene(kShopScene);
}

} // namespace rr
