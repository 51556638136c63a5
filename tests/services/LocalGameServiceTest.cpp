/*
 * Runs the local game service, push messages and share sheet against a temporary folder. Scores
 * and progress live in an SQLite file, so several tests close one service and open another on the
 * same path to see what was kept. Reports need a signed-in player, and signing in needs the
 * network, so signIn comes first wherever something is to be stored. Callbacks are expected to
 * have run by the time the call returns; push delivery and the toast's end wait for ticks instead.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/LocalGameService.h"
#include "tests/support/TestFolder.h"
#include "engine/services/Network.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Button.h"

namespace rr {
namespace {

// The order of the members matters: engine needs log, overlay needs engine, and dir is a reference
// into folder, so it must come after it. The network starts reachable.
struct GameServiceFixture : ::testing::Test {
    Log log;
    Engine engine{quiet(log)};
    ServiceOverlay overlay{engine};
    FixedNetwork network{true};
    test::TestFolder folder{"rampart-gs"};
    const std::filesystem::path& dir = folder.path();

    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }
    // Each pair holds the title shown on the screens and then the identifier used in reports, such
    // as "Fall 10 times" and "d10".
    LocalGameService::Settings settings() {
        LocalGameService::Settings s;
        s.playerName = "Ana";
        s.leaderboards = {{"Highest level", "lb"}};
        s.achievements = {{"Clear level 20", "a20"}, {"Fall 10 times", "d10"}};
        return s;
    }
};

TEST_F(GameServiceFixture, SignInFailsOfflineAndReportsNeedASignedInPlayer) {
    network.setReachable(false);
    LocalGameService g(overlay, &network, dir / "gs.db", settings(), log);
    int results = 0;
    bool last = true;
    g.signIn([&](bool ok) { ++results, last = ok; });
    // Checked with no frame in between: the refusal has to arrive within signIn itself, and once.
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(last);
    EXPECT_FALSE(g.isSignedIn());
    g.reportScore("lb", 5, [&](bool ok) { last = ok; });
    EXPECT_FALSE(last);
    // -1 stands for no score, so the refused report of 5 has left nothing behind.
    EXPECT_EQ(g.bestScore("lb"), -1);

    network.setReachable(true);
    g.signIn([&](bool ok) { last = ok; });
    EXPECT_TRUE(last);
    EXPECT_TRUE(g.isSignedIn());
}

TEST_F(GameServiceFixture, BestScoresAndProgressAreKeptInTheFileAcrossStarts) {
    {
        LocalGameService g(overlay, &network, dir / "gs.db", settings(), log);
        g.signIn({});
        bool ok = false;
        g.reportScore("lb", 12, [&](bool r) { ok = r; });
        EXPECT_TRUE(ok);
        g.reportScore("lb", 7);  // a lower score keeps the best
        g.reportProgress("a20", 100, [&](bool r) { ok = r; });
        EXPECT_TRUE(ok);
        g.reportProgress("d10", 40);
        g.reportProgress("d10", 250);  // clamped to 100
        g.reportScore("lb'); DROP TABLE scores; --", 3);  // an odd identifier is only data
    }
    // A new service on the same file, without a call to signIn: reading the kept values does not
    // need one here.
    LocalGameService again(overlay, &network, dir / "gs.db", settings(), log);
    EXPECT_EQ(again.bestScore("lb"), 12);
    EXPECT_DOUBLE_EQ(again.progress("a20"), 100);
    EXPECT_DOUBLE_EQ(again.progress("d10"), 100);
    // Finding the score under the same odd identifier shows that the table survived and that the
    // text was stored whole.
    EXPECT_EQ(again.bestScore("lb'); DROP TABLE scores; --"), 3);
}

TEST_F(GameServiceFixture, TheScreensListThePlayersScoresAndAchievements) {
    LocalGameService g(overlay, &network, dir / "gs.db", settings(), log);
    g.showLeaderboard();
    EXPECT_EQ(g.screenText(), "");  // nobody signed in
    g.signIn({});
    g.reportScore("lb", 9);
    g.reportProgress("a20", 100);
    g.showLeaderboard();
    std::string board = g.screenText();
    EXPECT_NE(board.find("LEADERBOARD"), std::string::npos);
    EXPECT_NE(board.find("Ana   9"), std::string::npos) << board;
    // Called while the leaderboard is still up; screenText then gives the achievements.
    g.showAchievements();
    std::string list = g.screenText();
    EXPECT_NE(list.find("Clear level 20   100%"), std::string::npos) << list;
    // Nothing was reported for this one, yet it is listed, at zero.
    EXPECT_NE(list.find("Fall 10 times   0%"), std::string::npos) << list;
    engine.find("Services/GameServiceScreen/Close")->getComponent<ui::Button>()->press();
    EXPECT_EQ(g.screenText(), "");
}

TEST_F(GameServiceFixture, AFileThatCannotBeOpenedLeavesTheServiceWorkingInMemory) {
    // The parent folders do not exist. Reports are still accepted and can be read back from the
    // same service.
    LocalGameService g(overlay, &network, dir / "no" / "such" / "dir" / "gs.db", settings(), log);
    g.signIn({});
    g.reportScore("lb", 4);
    EXPECT_EQ(g.bestScore("lb"), 4);
}

TEST_F(GameServiceFixture, ADamagedFileIsMovedAsideAndAFreshOneKeepsTheScores) {
    // Two kinds of damage: bytes that SQLite cannot read at all, and sound databases whose tables
    // have the wrong columns. The second kind opens without an error, so the service has to look
    // at the tables to notice it.
    struct Case {
        const char* name;
        const char* sql;  ///< made with SQL, or random bytes when null
        const char* why;
    } cases[] = {
        {"random bytes", nullptr, "file is not a database"},
        {"scores of another shape", "CREATE TABLE scores (who TEXT, points INTEGER);", "its scores table has another shape"},
        {"profile of another shape", "CREATE TABLE profile (k TEXT);", "its profile table has another shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the search for the file moved aside cannot pick
        // up one from an earlier case.
        const std::filesystem::path file = dir / c.name / "gs.db";
        std::filesystem::create_directories(file.parent_path());
        if (c.sql) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        } else {
            std::string noise(4096, '\0');
            // The bytes are computed and not drawn, so they are the same in each run. The first
            // one is 0, while an SQLite file begins with a text header, so this cannot pass for a
            // database.
            for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
            std::ofstream(file, std::ios::binary) << noise;
        }
        std::ifstream in(file, std::ios::binary);
        // The copy for comparison must be taken before the service opens the file and moves it.
        const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        {
            LocalGameService g(overlay, &network, file, settings(), log);
            g.signIn({});
            g.reportScore("lb", 21);
        }
        // The log has to name the file and give the reason that belongs to this case.
        EXPECT_TRUE(log.contains(file.string() + " is not usable (" + c.why)) << c.name;
        std::string asideBytes;
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
            // True for names that do not begin with this prefix; the rest of the name is left
            // open. If no file matches, asideBytes stays empty and the comparison with before
            // fails.
            if (e.path().filename().string().rfind("gs.db.unreadable-", 0) != 0) continue;
            std::ifstream a(e.path(), std::ios::binary);
            asideBytes.assign(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(asideBytes, before) << "the old file is kept aside unchanged";
        // The score of 21 was written after the move, so reading it back shows that the new file
        // at the old path works.
        LocalGameService again(overlay, &network, file, settings(), log);
        EXPECT_EQ(again.bestScore("lb"), 21) << "the fresh file keeps scores";
    }
}

TEST_F(GameServiceFixture, PushDeliversTheTokenOnceToEachHandler) {
    LocalPushMessaging push("tok");
    int a = 0, b = 0;
    std::string got;
    push.addTokenHandler([&](const std::string& t) { ++a, got = t; });
    push.tick();
    push.tick();
    // Added after the token has gone out to the first handler. It must still get the token on a
    // later tick, and the first must not get it again.
    push.addTokenHandler([&](const std::string&) { ++b; });
    push.tick();
    push.tick();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(got, "tok");
}

TEST_F(GameServiceFixture, SharingPutsTheTextOnTheClipboardOrInAFileAndToastsBriefly) {
    LocalShareSheet share(overlay, dir / "shared.txt", log);
    // The toast's time runs through tick, which the overlay calls while the engine's frames go by.
    overlay.addTick([&](double dt) { share.tick(dt); });
    share.share("https://store/page");
    // With no clipboard set the text goes to the file, and it must be there in full when share
    // returns.
    std::ifstream in(dir / "shared.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "https://store/page");
    EXPECT_EQ(share.toastText(), "Saved to shared.txt");

    std::string clip;
    share.setClipboard([&](const std::string& t) {
        clip = t;
        return true;
    });
    share.share("again");
    EXPECT_EQ(clip, "again");
    EXPECT_EQ(share.toastText(), "Copied to the clipboard");
    // 100 frames are about 1.67 s and the toast is still up; 30 more make about 2.17 s and it is
    // gone, so it lasts somewhere in between.
    for (int i = 0; i < 100; ++i) engine.frame(1.0 / 60.0);
    EXPECT_NE(share.toastText(), "");
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(share.toastText(), "");
}

} // namespace
} // namespace rr
