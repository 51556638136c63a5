// The game service: initialisation, sign-in, the leaderboard and achievements buttons, the
// sign-in watcher, and the leaderboard and achievement reports.

#include "game/flow/SocialFeatures.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/services/GameService.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/OnlineEvents.h"
#include "game/names/Values.h"
#include "game/services/ServiceIds.h"

namespace rr {

namespace {

// Connects the game to the online game service, returning early where that service is absent.
// Sign-in state has two sources: the service itself, which the buttons and reportLevel() ask, and
// the stored flag named here, which a successful signIn() sets to 1 and signInAfterStart() reads
// at a later start. When nobody is signed in, the buttons fall back on signIn() and a timed
// watcher routine. Reports take their numbers from the key-value store, where a confirmed
// achievement is marked under its own id.
constexpr std::string_view kSocialLoggedIn = "isSocialLoggedIn";

bool signedIn(const GameService* g) { return g && g->isSignedIn(); }

} // namespace

void SocialFeatures::initialize() {
    GameService* g = engine_.service<GameService>();
    if (!g) return;
    GameServiceClientConfig client;
    client.requestServerAuthCode = true;
    client.forceRefresh = false;
    g->initialize(client);
    g->activate();
}

void SocialFeatures::signInSoonIfRemembered() { routines_.startRoutine("AfterStart", signInAfterStart()); }

Routine SocialFeatures::signInAfterStart() {
    co_await seconds(0.1);
    KeyValueStore* s = engine_.service<KeyValueStore>();
    GameService* g = engine_.service<GameService>();
    // The result is ignored on purpose of the flag's meaning: a failed attempt leaves it at 1, so
    // the next start tries again.
    if (s && g && s->getInt(kSocialLoggedIn) == 1) g->signIn([](bool) {});
}

void SocialFeatures::signIn() {
    GameService* g = engine_.service<GameService>();
    if (!g || g->isSignedIn()) return;
    Engine* e = &engine_;
    // The callbacks hold the engine pointer and look the services up again, so an answer that
    // comes late depends neither on this object nor on pointers fetched before the request. A
    // failure leaves the remembered flag as it was.
    g->signIn([e](bool ok) {
        if (!ok) return;
        if (GameService* service = e->service<GameService>()) service->setPopupPosition(GameServicePopup::Top);
        if (KeyValueStore* s = e->service<KeyValueStore>()) {
            s->setInt(kSocialLoggedIn, 1);
            s->save();
        }
    });
}

void SocialFeatures::leaderboardClick() {
    GameService* g = engine_.service<GameService>();
    if (!g) return;
    if (g->isSignedIn()) {
        g->showLeaderboard();
        return;
    }
    signIn();
    startWatch();
    Engine* e = &engine_;
    g->signIn([e](bool ok) {
        e->log().write("GAME", std::string("leaderboard sign-in: ") + (ok ? "success" : "failure"));
        if (GameService* service = e->service<GameService>()) service->showLeaderboard();
    });
}

void SocialFeatures::achievementsClick() {
    GameService* g = engine_.service<GameService>();
    if (!g) return;
    if (!g->isSignedIn()) {
        signIn();
        startWatch();
    }
    g->showAchievements();
    logOnline(engine_, "AchievementButton");
}

void SocialFeatures::startWatch() { routines_.startRoutine("RunSocialLoginCheck", watchSignIn()); }

Routine SocialFeatures::watchSignIn() {
    if (SceneObject* panel = engine_.resolve(signingInPanel_)) panel->setActive(true);
    for (;;) {
        // The time is counted in passes, not measured: 17 passes of 0.3 s bring it to about 5.1,
        // and the next check hides the panel and ends the routine. Resetting the count to 0 here
        // gives the next watch its full length.
        if (watchTime_ >= kWatchEnd) {
            if (SceneObject* panel = engine_.resolve(signingInPanel_)) panel->setActive(false);
            watchTime_ = 0;
            co_return;
        }
        watchTime_ += kWatchInterval;
        GameService* g = engine_.service<GameService>();
        if (signedIn(g))
            g->showAchievements();
        else
            signIn();
        co_await seconds(kWatchInterval);
    }
}

void SocialFeatures::reportLevel() {
    GameService* g = engine_.service<GameService>();
    KeyValueStore* s = engine_.service<KeyValueStore>();
    if (!signedIn(g) || !s) return;
    g->reportScore(serviceId(engine_, ServiceIds::leaderboard_highest_level), s->getInt(Values::stage), [](bool) {});
}

void SocialFeatures::reportAchievements() {
    GameService* g = engine_.service<GameService>();
    KeyValueStore* s = engine_.service<KeyValueStore>();
    if (!signedIn(g) || !s) return;
    // The test is "at least", so a threshold passed earlier is caught up: a saved stage of 60
    // meets the rules for 20 and for 50 in one call. sendAchievement() drops those already
    // confirmed.
    for (const AchievementRule& rule : kAchievementRules)
        if (s->getInt(rule.key) >= rule.threshold) sendAchievement(serviceId(engine_, rule.name));
}

void SocialFeatures::sendAchievement(const std::string& id) {
    GameService* g = engine_.service<GameService>();
    KeyValueStore* s = engine_.service<KeyValueStore>();
    // The achievement's id doubles as its store key, and 1 there means the service has confirmed
    // it.
    if (!g || !s || s->getInt(id) == 1) return;
    Engine* e = &engine_;
    g->reportProgress(id, 100.0, [e, id](bool ok) {
        // Confirmed reports are not sent again; a failed one is retried at the next check.
        if (!ok) return;
        if (KeyValueStore* store = e->service<KeyValueStore>()) store->setInt(id, 1);
    });
}

void SocialFeatures::reportStageAchievement(int stage) {
    GameService* g = engine_.service<GameService>();
    if (!g) return;
    // Looks for an exact match and stops at the first, so a stage between two thresholds reports
    // nothing. Unlike sendAchievement(), this path neither reads nor sets the confirmed mark.
    for (const AchievementRule& rule : kAchievementRules)
        if (rule.key == Values::stage && rule.threshold == stage) {
            g->reportProgress(serviceId(engine_, rule.name), 100.0, [](bool) {});
            return;
        }
}

void SocialFeatures::addEarnedGems(int amount) {
    KeyValueStore* s = engine_.service<KeyValueStore>();
    if (!s || amount <= 0) return;
    // The sum is taken in 64 bits because an int could overflow. With 2147483600 saved, 100 more
    // gems give 2147483700, which is stored as the int maximum 2147483647.
    const long long total = static_cast<long long>(s->getInt(Values::achievementGem)) + amount;
    s->setInt(Values::achievementGem, total > INT32_MAX ? INT32_MAX : static_cast<int>(total));
}

} // namespace rr
