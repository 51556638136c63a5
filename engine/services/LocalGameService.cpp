/*
 * Keeps one local player's scores and achievement progress in SQLite and shows them on a panel.
 * The constructor opens the file, sets a damaged one aside, falls back to a database in memory and
 * then creates the tables, so later calls need not know which database they use. Reports are
 * accepted only from a signed-in player with a reachable network, and the higher value is kept.
 * Both screens read the same tables back and share one panel, which closing hides rather than
 * destroys.
 */
#include "engine/services/LocalGameService.h"

#include <ctime>

#include "engine/store/MoveAside.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/Network.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {

constexpr Color kScreenShade{0.06f, 0.08f, 0.14f, 0.97f};
constexpr Color kCloseFace{0.3f, 0.55f, 0.95f, 1};

// One prepared statement, finalised when it goes out of scope.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) {
        // A null connection or SQL that does not compile leaves s null, which callers test through
        // operator bool before binding.
        if (db) sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
    // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the text at once, so the
    // string need not live until step.
    void bind(int i, const std::string& text) { sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); }
    void bind(int i, long long v) { sqlite3_bind_int64(s, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(s, i, v); }
    int step() { return sqlite3_step(s); }
};

// Stores a value under a key, keeping the higher of the stored and the new one.
template <class V>
bool keepHighest(sqlite3* db, const char* upsert, const std::string& key, V value) {
    // The comparison is in the SQL the caller passes, not here. An upsert that keeps the old,
    // higher value still ends in SQLITE_DONE, so true means the report was handled, not that the
    // record rose.
    Statement q(db, upsert);
    if (!q) return false;
    q.bind(1, key);
    q.bind(2, value);
    return q.step() == SQLITE_DONE;
}

// Rounds to a whole percent, so 99.6 already reads as 100%.
std::string percentText(double p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", p);
    return buf;
}

} // namespace

LocalGameService::LocalGameService(ServiceOverlay& overlay, const Network* network, const std::filesystem::path& file,
                                   Settings settings, Log& log)
    : overlay_(overlay), network_(network), settings_(std::move(settings)), log_(log) {
    openFile(file);
    if (!db_) sqlite3_open(":memory:", &db_);
    // Set here as well as in openFile, because the connection may be the one in memory or one
    // reopened after a damaged file was moved.
    sqlite3_busy_timeout(db_, 2000);
    createTables();
}

void LocalGameService::openFile(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // A failed open normally still yields a handle, which holds the error text and has to be
        // closed; it is null only when SQLite could not allocate it.
        log_.write("GAMESERVICE", "cannot open " + file.string() + " (" + (db_ ? sqlite3_errmsg(db_) : "no memory") +
                                      "); scores and achievements are kept in memory only");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    std::string why;
    if (damaged(why)) {
        // Like a damaged save: kept beside the new file for whoever wants to look, never overwritten.
        sqlite3_close(db_);
        // The connection is closed before the move so that it no longer holds the file. Null also
        // tells the constructor to use memory if the move fails.
        db_ = nullptr;
        const std::filesystem::path aside = asideName(file, std::time(nullptr));
        std::string moveWhy;
        if (!moveAside(file, aside, moveWhy)) {
            log_.write("GAMESERVICE", file.string() + " is not usable (" + why + ") and cannot be moved aside (" + moveWhy +
                                          "); scores and achievements are kept in memory only");
            return;
        }
        log_.write("GAMESERVICE", file.string() + " is not usable (" + why + "); moved it aside to " + aside.string() +
                                      "; starting with a fresh one");
        pruneAside(file, 3);
        // The old name is free now, so this creates an empty file that createTables fills.
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
}

bool LocalGameService::damaged(std::string& why) {
    // Only what SQLite calls not a database or corrupt, a failed check, or tables of another shape;
    // a busy or read-only file is left alone.
    const auto failed = [&](int rc) {
        // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267,
        // and 267 & 0xff gives 11, SQLITE_CORRUPT.
        const int primary = rc & 0xff;
        if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT) return false;
        why = sqlite3_errmsg(db_);
        return true;
    };
    char* message = nullptr;
    std::string check;
    // The argument 1 stops the check at the first problem, so the callback keeps a single row:
    // either "ok" or that problem.
    const int rc = sqlite3_exec(
        db_, "PRAGMA quick_check(1)",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &check, &message);
    sqlite3_free(message);
    // When the check could not run, only the error code decides; a busy file returns false here
    // and stays in use.
    if (rc != SQLITE_OK) return failed(sqlite3_extended_errcode(db_));
    if (check != "ok") {
        why = "it failed the integrity check: " + check;
        return true;
    }
    // Preparing a statement already resolves its table and column names, so a missing column shows
    // up without running anything.
    static constexpr const char* kShapes[][2] = {
        {"profile", "SELECT name, value FROM profile LIMIT 0"},
        {"scores", "SELECT leaderboard, score FROM scores LIMIT 0"},
        {"achievements", "SELECT id, percent FROM achievements LIMIT 0"},
    };
    for (const auto& [table, sql] : kShapes) {
        sqlite3_stmt* s = nullptr;
        const int prc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        // Copied before finalize, since a later call on the connection may replace the message.
        const std::string error = sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        if (prc == SQLITE_OK) continue;
        if (error.rfind("no such table", 0) == 0) continue;  // made below
        if (failed(prc)) return true;
        if ((prc & 0xff) == SQLITE_ERROR) {
            why = std::string("its ") + table + " table has another shape (" + error + ")";
            return true;
        }
    }
    return false;
}

void LocalGameService::createTables() {
    bool ok = exec("CREATE TABLE IF NOT EXISTS profile (name TEXT PRIMARY KEY, value TEXT NOT NULL)") &&
              exec("CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL)") &&
              exec("CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, percent REAL NOT NULL)");
    if (ok) {
        // The name from the settings replaces the stored one at each start, so the profile row
        // follows the settings.
        Statement q(db_, "INSERT INTO profile (name, value) VALUES ('player', ?1) "
                         "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
        if (q) {
            q.bind(1, settings_.playerName);
            q.step();
        }
    }
}

LocalGameService::~LocalGameService() {
    // Reaches the panel through the overlay, which must therefore outlive this service.
    closeScreen();
    sqlite3_close(db_);
}

bool LocalGameService::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    log_.write("GAMESERVICE", std::string("cannot set up its tables: ") + (message ? message : sqlite3_errmsg(db_)));
    sqlite3_free(message);
    return false;
}

// No network object counts as online, unlike in networkReachable, where a missing one counts as
// offline.
bool LocalGameService::online() const { return !network_ || network_->reachable(); }

void LocalGameService::initialize(const GameServiceClientConfig& config) { client_ = config; }

void LocalGameService::activate() {
    active_ = true;
    if (settings_.signInOnActivate) signIn({});
}

// Calls done before returning. When the network is down, done gets false, but a player who signed
// in earlier stays signed in.
void LocalGameService::signIn(Done done) {
    const bool ok = online();
    if (ok && !signedIn_) log_.write("GAMESERVICE", "signed in as " + settings_.playerName);
    if (ok) signedIn_ = true;
    if (done) done(ok);
}

void LocalGameService::reportScore(const std::string& leaderboardId, long long score, Done done) {
    // The tests run left to right, so a refused report never touches the database. With 500
    // stored, a report of 300 leaves 500 in place, yet still counts as accepted and passes true to
    // done.
    bool ok = signedIn_ && online() && !leaderboardId.empty() &&
              keepHighest(db_, "INSERT INTO scores (leaderboard, score) VALUES (?1, ?2) "
                               "ON CONFLICT(leaderboard) DO UPDATE SET score = max(score, excluded.score)",
                          leaderboardId, score);
    if (ok) ++scoreReports_;
    if (done) done(ok);
}

void LocalGameService::reportProgress(const std::string& achievementId, double percent, Done done) {
    // NaN and infinity are refused, since clamping would turn them into a plausible percentage.
    // Finite values are clamped to 0 to 100 before storing, so 120 is kept as 100 and -5 as 0.
    bool ok = signedIn_ && online() && !achievementId.empty() && std::isfinite(percent) &&
              keepHighest(db_, "INSERT INTO achievements (id, percent) VALUES (?1, ?2) "
                               "ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent)",
                          achievementId, std::fmin(100.0, std::fmax(0.0, percent)));
    if (ok) ++progressReports_;
    if (done) done(ok);
}

long long LocalGameService::bestScore(const std::string& leaderboardId) const {
    Statement q(db_, "SELECT score FROM scores WHERE leaderboard = ?1");
    if (!q) return -1;
    q.bind(1, leaderboardId);
    return q.step() == SQLITE_ROW ? sqlite3_column_int64(q.s, 0) : -1;
}

double LocalGameService::progress(const std::string& achievementId) const {
    Statement q(db_, "SELECT percent FROM achievements WHERE id = ?1");
    if (!q) return 0;
    q.bind(1, achievementId);
    return q.step() == SQLITE_ROW ? sqlite3_column_double(q.s, 0) : 0;
}

void LocalGameService::showLeaderboard() {
    if (!signedIn_) {
        log_.write("GAMESERVICE", "the leaderboard needs a signed-in player");
        return;
    }
    std::string body;
    for (const auto& [title, id] : settings_.leaderboards) {
        const long long best = bestScore(id);
        // The local player is the only entry, hence the fixed first place; a board without a score
        // gets a dash.
        body += title + "\n1.  " + settings_.playerName + "   " + (best < 0 ? std::string("-") : std::to_string(best)) + "\n\n";
    }
    showScreen("LEADERBOARD", body.empty() ? "No leaderboards" : body);
}

void LocalGameService::showAchievements() {
    if (!signedIn_) {
        log_.write("GAMESERVICE", "the achievements need a signed-in player");
        return;
    }
    std::string body;
    for (const auto& [title, id] : settings_.achievements) body += title + "   " + percentText(progress(id)) + "\n";
    showScreen("ACHIEVEMENTS", body.empty() ? "No achievements" : body);
}

void LocalGameService::showScreen(const std::string& title, const std::string& body) {
    Engine& e = overlay_.engine();
    SceneObject* screen = e.resolve(screen_);
    // The panel is built on first use, and again if the old one is gone or about to be destroyed.
    // Title must be created before Body, because the code below and screenText find them as
    // children 0 and 1.
    if (!screen || screen->destroyPending()) {
        screen = overlay_.layer(overlay_.root(), "GameServiceScreen", kScreenShade);
        overlay_.label(screen, "Title", "", {0.5f, 0}, {0, 180}, {1000, 120}, 80);
        ui::Text* list = overlay_.label(screen, "Body", "", {0.5f, 0}, {0, 320}, {1000, 1300}, 46);
        list->vAlign = ui::VAlign::Top;
        overlay_.button(screen, "Close", "CLOSE", {0.5f, 1}, {0, -120}, {420, 140}, kCloseFace, [this] { closeScreen(); });
        screen_ = screen->handle();
    }
    screen->setActive(true);
    // The labels start empty and get their text here, so a new panel and a reused one take the
    // same path.
    if (auto* t = screen->child(0)->getComponent<ui::Text>()) t->setText(title);
    if (auto* t = screen->child(1)->getComponent<ui::Text>()) t->setText(body);
}

std::string LocalGameService::screenText() const {
    SceneObject* screen = overlay_.engine().resolve(screen_);
    // A closed panel still resolves and keeps its last text, so the active flag is what tells
    // whether it is up.
    if (!screen || !screen->activeSelf() || screen->destroyPending()) return {};
    auto* title = screen->child(0)->getComponent<ui::Text>();
    auto* body = screen->child(1)->getComponent<ui::Text>();
    return (title ? title->text() : std::string()) + "\n" + (body ? body->text() : std::string());
}

void LocalGameService::closeScreen() {
    // Keeps the object and its handle, so the next showScreen can reuse them.
    if (SceneObject* screen = overlay_.engine().resolve(screen_)) screen->setActive(false);
}

} // namespace rr
