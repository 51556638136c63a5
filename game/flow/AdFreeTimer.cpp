// The main-screen chance button, the ad-free period it earns and its countdown.

#include "game/flow/AdFreeTimer.h"

#include <cstdio>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/names/Values.h"

namespace rr {

namespace {

constexpr int kAdFreeReward = 10;  // "NOADS_REWARD" while a period runs
constexpr std::string_view kCountdownRoutine = "timeScheduler";

// Saving, extending and counting down all read the time here, so they compare times from the same
// clock.
DateTime localTime(const Engine& engine) {
    if (const auto* clock = engine.service<LocalClock>()) return clock->now();
    return localNow();
}

} // namespace

// Draws the offer that chanceRewarded() later grants. With r from 0 to 99, 0 to 25 gives 3 minutes
// (26%), 26 to 94 gives 1 minute (69%) and 95 to 99 gives 5 minutes (5%). The minutes are set even
// when the button cannot be found.
void AdFreeTimer::drawChance() {
    const int r = engine_.random().range(0, 100);
    const char* text;
    if (r < 26) {
        offeredMinutes_ = 3;
        text = "Remove \nAds 3 Min";
    } else if (r <= 94) {
        offeredMinutes_ = 1;
        text = "Remove \nAds 1 Min";
    } else {
        offeredMinutes_ = 5;
        text = "Remove \nAds 5 Min";
    }
    SceneObject* button = engine_.resolve(parts_.chanceButton);
    if (!button) return;
    if (ui::Text* label = engine_.resolve(parts_.chanceText)) label->setText(text);
    button->setActive(true);
}

// Leaves the offer and its label as drawChance() last set them.
void AdFreeTimer::showChanceButton(bool shown) {
    if (SceneObject* button = engine_.resolve(parts_.chanceButton)) button->setActive(shown);
}

void AdFreeTimer::chanceRewarded() {
    if (Analytics* a = engine_.service<Analytics>()) a->logEvent("main_RewardedAds");
    KeyValueStore* s = engine_.service<KeyValueStore>();
    if (!s) return;
    const DateTime now = localTime(engine_);
    // A period that still runs is lengthened; otherwise a new one starts now.
    const bool running = s->getInt(Values::NOADS_REWARD) == kAdFreeReward && end_ > now;
    // The flag alone is not enough, as it stays set until the countdown next wakes after the end.
    // At 12:03 with an end of 12:05, a 3 minute offer moves the end to 12:08 and keeps the start;
    // with an end of 12:02 it starts at 12:03 and ends at 12:06.
    if (!running) start_ = now;
    end_ = (running ? end_ : now) + TimeSpan::fromMinutes(offeredMinutes_);
    s->setString(Values::NOADS_START, start_.format());
    s->setString(Values::NOADS_END, end_.format());
    s->setInt(Values::NOADS_REWARD, kAdFreeReward);
    s->save();
    startCountdown();
}

void AdFreeTimer::restore() {
    KeyValueStore* s = engine_.service<KeyValueStore>();
    std::string start = s ? s->getString(Values::NOADS_START) : std::string();
    if (start.empty()) {
        if (SceneObject* timer = engine_.resolve(parts_.countdown)) timer->setActive(false);
        return;
    }
    std::string error;
    auto begin = parseDateTime(start, &error);
    // A non-empty start can only have come from the store, so s is not null here. The end is
    // parsed only after a good start, so error keeps the first failure.
    auto end = begin ? parseDateTime(s->getString(Values::NOADS_END), &error) : std::nullopt;
    if (!begin || !end) {
        // An unreadable period ends here rather than counting down from a made-up time.
        engine_.log().write("GAME", "ending the saved ad-free period, its time is unreadable: " + error);
        // The local variable end hides the method, hence this->.
        this->end();
        return;
    }
    start_ = *begin;
    end_ = *end;
    // A period that ran out in the meantime needs no check here: the countdown's first pass ends
    // it.
    startCountdown();
}

// Reads the saved flag, not the clock, so it stays true until end() clears it.
bool AdFreeTimer::periodRunning() const {
    const KeyValueStore* s = engine_.service<KeyValueStore>();
    return s && s->getInt(Values::NOADS_REWARD) == kAdFreeReward;
}

bool AdFreeTimer::countingDown() const { return routines_.isRoutineRunning(kCountdownRoutine); }

void AdFreeTimer::startCountdown() {
    if (SceneObject* timer = engine_.resolve(parts_.countdown)) timer->setActive(true);
    // Stops the earlier routine first, so lengthening a period does not leave two countdowns
    // running.
    routines_.stopRoutine(kCountdownRoutine);
    routines_.startRoutine(kCountdownRoutine, countdown());
}

void AdFreeTimer::end() {
    if (KeyValueStore* s = engine_.service<KeyValueStore>()) {
        // With the flag cleared, the next reward starts a new period, although end_ still holds
        // the old time.
        s->setInt(Values::NOADS_REWARD, 0);
        s->setString(Values::NOADS_START, "");
        s->setString(Values::NOADS_END, "");
        s->save();
    }
    if (SceneObject* timer = engine_.resolve(parts_.countdown); timer && timer->activeSelf()) timer->setActive(false);
}

// Works out the time left from the clock on each pass, so late wake-ups do not add up, and a
// changed end_ shows on the next pass.
Routine AdFreeTimer::countdown() {
    char text[32];
    for (;;) {
        const TimeSpan left = end_ - localTime(engine_);
        if (left.micros <= 0) {
            end();
            co_return;
        }
        const int m = left.minutes();
        const int sec = left.seconds();
        if (ui::Image* ring = engine_.resolve(parts_.ring)) {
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
            // The colour tells the minutes and the fill the seconds within the minute: 4 min 30 s
            // left gives orange, a fill of 0.485 and the text "4min".
            ring->fillAmount = static_cast<float>(sec) / 60.0f * 0.97f;
        }
        if (m == 0)
            std::snprintf(text, sizeof text, "%d s", sec);
        else if (m >= 10)
            std::snprintf(text, sizeof text, "MAX");
        else
            std::snprintf(text, sizeof text, "%dmin", m);
        if (ui::Text* t = engine_.resolve(parts_.timeLeft)) t->setText(text);
        co_await seconds(1);
    }
}

} // namespace rr
