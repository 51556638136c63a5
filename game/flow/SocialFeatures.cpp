// The game service: initialisation, sign-in, the leaderboard and achievements buttons, the
// sign-in watcher, and the leaderboard and achievement reports.

#include "engine/core/Engine.h"
#include "engine/services/GameService.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/services/ServiceIds.h"

namespace rr {

namespace {

constexpr std::string_view kSocialLoggedIn = "isSocialLoggedIn";

bool signedIn(const GameService* g) { return g && g->isSignedIn(); }

} // namespace

void GameController::SocialInit() {
    GameService* g = engine().service<GameService>();
    if (!g) return;
    GameServiceClientConfig client;
    client.requestServerAuthCode = true;
    client.forceRefresh = false;
    g->initialize(client);
    g->activate();
}

Routine GameController::AfterStart() {
    co_await seconds(0.1);
    KeyValueStore* s = store();
    GameService* g = engine().service<GameService>();
    if (s && g && s->getInt(kSocialLoggedIn) == 1) g->signIn([](bool) {});
}

void GameController::ServiceAuth() {
    GameService* g = engine().service<GameService>();
    if (!g || g->isSignedIn()) return;
    Engine* e = &engine();
    g->signIn([e](bool ok) {
        if (!ok) return;
        if (GameService* service = e->service<GameService>()) service->setPopupPosition(GameServicePopup::Top);
        if (KeyValueStore* s = e->service<KeyValueStore>()) {
            s->setInt(kSocialLoggedIn, 1);
            s->save();
        }
    });
}

void GameController::LeaderBoardClick() {
    GameService* g = engine().service<GameService>();
    if (!g) return;
    if (g->isSignedIn()) {
        g->showLeaderboard();
        return;
    }
    ServiceAuth();
    startRoutine("RunSocialLoginCheck", RunSocialLoginCheck(false));
    Engine* e = &engine();
    g->signIn([e](bool ok) {
        e->log().write("GAME", std::string("leaderboard sign-in: ") + (ok ? "success" : "failure"));
        if (GameService* service = e->service<GameService>()) service->showLeaderboard();
    });
}

void GameController::AchievementClick() {
    GameService* g = engine().service<GameService>();
    if (!g) return;
    if (!g->isSignedIn()) {
        ServiceAuth();
        startRoutine("RunSocialLoginCheck", RunSocialLoginCheck(false));
    }
    g->showAchievements();
    logOnline("AchievementButton");
}

Routine GameController::RunSocialLoginCheck(bool /*isLeader*/) {
    setCanvasChildActive(CanvasChild::SocialLoadingPanel, true);
    for (;;) {
        if (socialLoginTime >= SocialLoginTimeEnd) {
            setCanvasChildActive(CanvasChild::SocialLoadingPanel, false);
            socialLoginTime = 0;
            co_return;
        }
        socialLoginTime += SocialLoginInterval;
        GameService* g = engine().service<GameService>();
        if (signedIn(g))
            g->showAchievements();
        else
            ServiceAuth();
        co_await seconds(SocialLoginInterval);
    }
}

void GameController::LeaderboardUpdate() {
    GameService* g = engine().service<GameService>();
    KeyValueStore* s = store();
    if (!signedIn(g) || !s) return;
    g->reportScore(serviceId(engine(), ServiceIds::leaderboard_highest_level), s->getInt(Values::stage), [](bool) {});
}

void GameController::AchievementUpdate() {
    GameService* g = engine().service<GameService>();
    KeyValueStore* s = store();
    if (!signedIn(g) || !s) return;
    for (const AchievementRule& rule : kAchievementRules)
        if (s->getInt(rule.key) >= rule.threshold) SendAchievement(serviceId(engine(), rule.name));
}

void GameController::SendAchievement(const std::string& id) {
    GameService* g = engine().service<GameService>();
    KeyValueStore* s = store();
    if (!g || !s || s->getInt(id) == 1) return;
    Engine* e = &engine();
    g->reportProgress(id, 100.0, [e, id](bool ok) {
        // Confirmed reports are not sent again; a failed one is retried at the next check.
        if (!ok) return;
        if (KeyValueStore* store = e->service<KeyValueStore>()) store->setInt(id, 1);
    });
}

void GameController::reportStageAchievement(int stage) {
    GameService* g = engine().service<GameService>();
    if (!g) return;
    for (const AchievementRule& rule : kAchievementRules)
        if (rule.key == Values::stage && rule.threshold == stage) {
            g->reportProgress(serviceId(engine(), rule.name), 100.0, [](bool) {});
            return;
        }
}

void GameController::AddEarnedGems(int amount) {
    KeyValueStore* s = store();
    if (!s || amount <= 0) return;
    const long long total = static_cast<long long>(s->getInt(Values::achievementGem)) + amount;
    s->setInt(Values::achievementGem, total > INT32_MAX ? INT32_MAX : static_cast<int>(total));
}

} // namespace rr
