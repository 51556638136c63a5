#pragma once
// The game service: a signed-in player, leaderboard scores, achievement progress and the
// service's own leaderboard and achievements screens. Completion handlers run on the frame loop's
// thread; an operation that needs a signed-in player fails without one.

#include <functional>
#include <string>

namespace rr {

/// The client set-up the game asks for when it initialises the service.
struct GameServiceClientConfig {
    bool requestServerAuthCode = false;
    bool forceRefresh = false;
};

enum class GameServicePopup { Top, Bottom };

class GameService {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GameService() = default;

    /// Configures the client; the service is used once activated.
    virtual void initialize(const GameServiceClientConfig& config) = 0;
    /// Makes the service the platform's social interface.
    virtual void activate() = 0;
    virtual bool isSignedIn() const = 0;
    /// Signs the local player in; done receives the result.
    virtual void signIn(Done done) = 0;
    /// Reports a score to a leaderboard (the best one counts).
    virtual void reportScore(const std::string& leaderboardId, long long score, Done done = {}) = 0;
    /// Reports an achievement's progress in percent (0 to 100; the highest one counts).
    virtual void reportProgress(const std::string& achievementId, double percent, Done done = {}) = 0;
    virtual void showLeaderboard() = 0;
    virtual void showAchievements() = 0;
    /// Where the service's own pop-ups (sign-in, unlocked achievements) appear.
    virtual void setPopupPosition(GameServicePopup position) = 0;
};

} // namespace rr
