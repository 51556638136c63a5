#pragma once
// A game service that works on a desktop: one local player profile, sign-in that succeeds unless
// the network is unreachable, and the best leaderboard scores and achievement progress kept in an
// SQLite file (gameservice.db in the data directory). Its screens are panels on the services'
// canvas. A file that cannot be opened leaves the service working in memory, and the log says so.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/services/GameService.h"

struct sqlite3;

namespace rr {

class Log;
class Network;
class ServiceOverlay;

class LocalGameService : public GameService {
public:
    struct Settings {
        std::string playerName = "Player";
        /// Signs the local player in when the service is activated (as the platform does at launch).
        bool signInOnActivate = false;
        /// The leaderboard and achievements the screens list, as (title, identifier).
        std::vector<std::pair<std::string, std::string>> leaderboards;
        std::vector<std::pair<std::string, std::string>> achievements;
    };

    LocalGameService(ServiceOverlay& overlay, const Network* network, const std::filesystem::path& file, Settings settings,
                     Log& log);
    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    void initialize(const GameServiceClientConfig& config) override;
    void activate() override;
    bool isSignedIn() const override { return signedIn_; }
    void signIn(Done done) override;
    void reportScore(const std::string& leaderboardId, long long score, Done done = {}) override;
    void reportProgress(const std::string& achievementId, double percent, Done done = {}) override;
    void showLeaderboard() override;
    void showAchievements() override;
    void setPopupPosition(GameServicePopup position) override { popup_ = position; }

    // ---- what the screens and tests read ----------------------------------------------------------
    /// The best score reported to a leaderboard; -1 when none was.
    long long bestScore(const std::string& leaderboardId) const;
    /// The highest progress reported for an achievement; 0 when none was.
    double progress(const std::string& achievementId) const;
    /// Reports accepted since start, of each kind.
    int scoreReports() const { return scoreReports_; }
    int progressReports() const { return progressReports_; }
    bool active() const { return active_; }
    GameServicePopup popupPosition() const { return popup_; }
    const std::string& playerName() const { return settings_.playerName; }
    /// The text of the screen shown last ("" when none is up).
    std::string screenText() const;
    void closeScreen();
    void signOut() { signedIn_ = false; }

private:
    bool exec(const char* sql);
    /// Opens the file; a damaged one is moved aside first. db_ stays null when nothing could be opened.
    void openFile(const std::filesystem::path& file);
    /// True with the reason when the open file is not a database, is corrupt or has tables of another shape.
    bool damaged(std::string& why);
    void createTables();
    bool online() const;
    void showScreen(const std::string& title, const std::string& body);

    ServiceOverlay& overlay_;
    const Network* network_;
    Settings settings_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool active_ = false;
    bool signedIn_ = false;
    GameServiceClientConfig client_{};
    GameServicePopup popup_ = GameServicePopup::Bottom;
    int scoreReports_ = 0;
    int progressReports_ = 0;
    ObjectHandle screen_{};
};

} // namespace rr
