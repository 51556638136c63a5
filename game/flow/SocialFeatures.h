#pragma once
// The game service: initialisation, sign-in (remembered in "isSocialLoggedIn"), the leaderboard
// and achievements buttons, the sign-in watcher with its panel, and the leaderboard and
// achievement reports.

#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class Behaviour;
class Engine;

class SocialFeatures {
public:
    /// `routines` runs the sign-in routines (the controller).
    SocialFeatures(Engine& engine, Behaviour& routines) : engine_(engine), routines_(routines) {}

    /// The "SIGNING IN..." panel the watcher shows.
    void setSigningInPanel(ObjectHandle panel) { signingInPanel_ = panel; }
    /// Initialises and activates the game service.
    void initialize();
    /// A sign-in remembered from an earlier session is made again 0.1 s from now.
    void signInSoonIfRemembered();
    /// Signs in when nobody is signed in; a success is remembered.
    void signIn();
    void leaderboardClick();
    void achievementsClick();
    /// Reports the saved "Stage" to the leaderboard.
    void reportLevel();
    /// Reports every stage, death and gem achievement whose threshold is reached.
    void reportAchievements();
    /// The clear screen's direct report of the stage achievements at stages 20, 50, 100, 150, 200.
    void reportStageAchievement(int stage);
    /// The clear screen paid this many gems: the gem achievements' running total grows by it.
    void addEarnedGems(int amount);

    /// Seconds the sign-in watcher has run (0 when it does not).
    float signInWatchTime() const { return watchTime_; }

private:
    static constexpr float kWatchInterval = 0.3f, kWatchEnd = 5;

    Routine signInAfterStart();
    /// Shows the sign-in panel for about 5 s while it retries.
    Routine watchSignIn();
    void startWatch();
    /// Reports one achievement as complete unless its key says it was confirmed.
    void sendAchievement(const std::string& id);

    Engine& engine_;
    Behaviour& routines_;
    ObjectHandle signingInPanel_{};
    float watchTime_ = 0;
};

} // namespace rr
