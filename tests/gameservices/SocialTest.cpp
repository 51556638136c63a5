// Sign-in, the leaderboard and achievement reports, the settings menu and switches, sharing, and
// which button events reach the analytics log.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "tests/gameservices/ServicesFixture.h"
#include "tests/support/TestFolder.h"

namespace rr::test {
namespace {

using Social = ServicesFixture;

// The helpers look their widget up anew at each call and take the fixture as an argument because
// they are free functions.
SceneObject* settingsMenu(Social& f) { return f.at("Canvas/Settings"); }
SceneObject* soundSwitch(Social& f) { return f.at("Canvas/Settings/Submenu/SoundSwitch"); }
SceneObject* notificationSwitch(Social& f) { return f.at("Canvas/Settings/Submenu/NotificationSwitch"); }
SceneObject* shareButton(Social& f) { return f.at("Canvas/Settings/Submenu/Share"); }
// Which icon of a switch shows: "on", "off", or "both"/"none" for a broken switch.
std::string icon(SceneObject* sw) {
    // After the first two cases both icons are in the same state, so on alone tells both from
    // none.
    const bool on = sw->childNamed("On")->activeSelf(), off = sw->childNamed("Off")->activeSelf();
    return on && !off ? "on" : off && !on ? "off" : on ? "both" : "none";
}

TEST_F(Social, APlayerWith25DeathsReportsTheFirstTwoDeathAchievementsOnce) {
    GameController* game = startGame();
    gameService->signIn({});
    // 25 lies past the thresholds 10 and 20 and short of 50, hence two reports.
    kv().setInt(Values::achievementDied, 25);
    game->social().reportAchievements();
    EXPECT_EQ(gameService->progressReports(), 2);
    EXPECT_DOUBLE_EQ(gameService->progress("died_10"), 100);
    EXPECT_DOUBLE_EQ(gameService->progress("died_20"), 100);
    // A confirmed report is remembered in the store under the achievement's own service
    // identifier. The later calls then send nothing for it.
    EXPECT_EQ(kv().getInt("died_10"), 1);
    EXPECT_EQ(kv().getInt("died_20"), 1);
    game->social().reportAchievements();
    game->social().reportAchievements();
    EXPECT_EQ(gameService->progressReports(), 2);  // confirmed ones are not sent again
    // Exactly 50 counts as reached, and only the new achievement is sent: 2 reports become 3.
    kv().setInt(Values::achievementDied, 50);
    game->social().reportAchievements();
    EXPECT_EQ(gameService->progressReports(), 3);
    EXPECT_EQ(kv().getInt("died_50"), 1);
}

TEST_F(Social, AFailedReportIsRetriedAndNobodySignedInReportsNothing) {
    GameController* game = startGame();
    kv().setInt(Values::achievementDied, 12);
    game->social().reportAchievements();
    EXPECT_EQ(gameService->progressReports(), 0);
    gameService->signIn({});
    // A report that fails must leave the flag at 0, or the achievement would be lost for good. The
    // same call with the network back sends it, and the final count of 1 shows the failed try was
    // not counted.
    network.setReachable(false);  // the report fails
    game->social().reportAchievements();
    EXPECT_EQ(kv().getInt("died_10"), 0);
    network.setReachable(true);
    game->social().reportAchievements();
    EXPECT_EQ(kv().getInt("died_10"), 1);
    EXPECT_EQ(gameService->progressReports(), 1);
}

TEST_F(Social, EveryReachedThresholdReportsItsAchievement) {
    GameController* game = startGame();
    gameService->signIn({});
    kv().setInt(Values::stage, 150);
    kv().setInt(Values::achievementDied, 500);
    // 1999 is past 1000 and one short of 2000, which checks that the 2000 threshold is not taken
    // early.
    game->social().addEarnedGems(1999);
    game->social().addEarnedGems(-5);  // nothing is taken away
    EXPECT_EQ(kv().getInt(Values::achievementGem), 1999);
    game->social().reportAchievements();
    // Stages 20..150 (4), deaths 10..500 (6), gems 10..1000 (7).
    EXPECT_EQ(gameService->progressReports(), 17);
    EXPECT_EQ(kv().getInt(serviceId(config, ServiceIds::achievement_level_150_clear)), 1);
    EXPECT_EQ(kv().getInt(serviceId(config, ServiceIds::achievement_level_200_clear)), 0);
    EXPECT_EQ(kv().getInt(serviceId(config, ServiceIds::achievement_1000_gem_earned)), 1);
    EXPECT_EQ(kv().getInt(serviceId(config, ServiceIds::achievement_2000_gem_earned)), 0);
}

TEST_F(Social, TheLeaderboardGetsTheSavedStageWhenSignedIn) {
    GameController* game = startGame();
    kv().setInt(Values::stage, 7);
    game->social().reportLevel();
    // -1 stands for a board without a score: nobody is signed in, so the stage 7 was not sent.
    EXPECT_EQ(gameService->bestScore("lb_level"), -1);
    gameService->signIn({});
    game->social().reportLevel();
    EXPECT_EQ(gameService->bestScore("lb_level"), 7);
}

TEST_F(Social, ARememberedSignInIsRepeatedShortlyAfterStart) {
    // Saved before startGame, since the remembered sign-in is looked up as the game starts. It is
    // then repeated with a short delay: not yet done after startGame, done within 0.15 s, which is
    // 9 frames.
    kv().setInt("isSocialLoggedIn", 1);
    startGame();
    EXPECT_FALSE(gameService->isSignedIn());
    seconds(0.15);
    EXPECT_TRUE(gameService->isSignedIn());
}

TEST_F(Social, TheAchievementsButtonSignsInRemembersItAndShowsTheScreen) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(press(at("Canvas/Settings/Submenu/Achievements")));
    EXPECT_TRUE(gameService->isSignedIn());
    EXPECT_EQ(kv().getInt("isSocialLoggedIn"), 1);
    EXPECT_EQ(gameService->popupPosition(), GameServicePopup::Top);
    EXPECT_NE(gameService->screenText().find("ACHIEVEMENTS"), std::string::npos);
    EXPECT_EQ(count("AchievementButton"), 1);
    EXPECT_TRUE(gameService->active());
}

TEST_F(Social, TheSignInWatcherShowsItsPanelForAboutFiveSecondsWhileOffline) {
    network.setReachable(false);
    GameController* game = startGame();
    SceneObject* panel = at("Canvas/SocialLoadingPanel");
    ASSERT_TRUE(press(at("Canvas/Settings/Submenu/Achievements")));
    EXPECT_TRUE(panel->activeSelf());
    // The panel is still up after 300 frames and gone 18 frames later, so the watcher's limit
    // falls between 5.0 and 5.3 s. Closing also sets the watch time back to 0.
    seconds(5.0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_GT(game->social().signInWatchTime(), 4.5f);
    seconds(0.3);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(game->social().signInWatchTime(), 0.0f);
    EXPECT_FALSE(gameService->isSignedIn());
    // A sign-in that did not succeed must not be remembered, or the next start would repeat it.
    EXPECT_EQ(kv().getInt("isSocialLoggedIn"), 0);
}

TEST_F(Social, TheLeaderboardButtonSignsInAndShowsTheBoard) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(press(at("Canvas/Settings/Submenu/Leaderboard")));
    EXPECT_TRUE(gameService->isSignedIn());
    EXPECT_NE(gameService->screenText().find("LEADERBOARD"), std::string::npos);
}

TEST_F(Social, TheSettingsButtonIgnoresAPressWhileItsClipPlays) {
    GameController* game = startGame();
    auto* button = settingsMenu(*this)->getComponent<ui::Button>();
    ASSERT_TRUE(button->press());
    // Two frames get the opening clip going, so the second press lands in the middle of it.
    frames(2);
    ASSERT_TRUE(settingsMenu(*this)->getComponent<ui::Animation>()->isPlaying("Settings.Open"));
    button->press();  // ignored: the opening clip plays
    EXPECT_TRUE(game->settings().open());
    EXPECT_EQ(count("SettingsButtonOpen"), 1);
    EXPECT_EQ(count("SettingsButtonClose"), 0);
    // Long enough for the clip to end; the next press then closes the menu.
    seconds(0.5);
    button->press();
    EXPECT_FALSE(game->settings().open());
    EXPECT_TRUE(settingsMenu(*this)->getComponent<ui::Animation>()->isPlaying("Settings.Close"));
    EXPECT_EQ(count("SettingsButtonClose"), 1);
}

TEST_F(Social, TheRoundSoundButtonPressedOffThenOnShowsSoundOn) {
    startGame();
    SceneObject* round = at("Canvas/Sound");
    ASSERT_TRUE(round->getComponent<ui::Button>()->press());
    // The stored value is inverted: 1 means sound off and 0 sound on, so a first press stores 1.
    EXPECT_EQ(kv().getInt(Values::sound), 1);
    EXPECT_EQ(icon(round), "off");
    ASSERT_TRUE(round->getComponent<ui::Button>()->press());
    EXPECT_EQ(kv().getInt(Values::sound), 0);
    EXPECT_EQ(icon(round), "on");
    EXPECT_EQ(icon(soundSwitch(*this)), "on");
}

TEST_F(Social, SoundOffThenOnMovesBothSwitchesIcons) {
    ASSERT_TRUE(startGame());
    SceneObject* round = at("Canvas/Sound");
    EXPECT_EQ(icon(soundSwitch(*this)), "on");
    ASSERT_TRUE(press(soundSwitch(*this)));
    EXPECT_EQ(kv().getInt(Values::sound), 1);
    EXPECT_EQ(icon(soundSwitch(*this)), "off");
    EXPECT_EQ(icon(round), "off");
    ASSERT_TRUE(press(soundSwitch(*this)));
    EXPECT_EQ(kv().getInt(Values::sound), 0);
    EXPECT_EQ(icon(soundSwitch(*this)), "on");
    EXPECT_EQ(icon(round), "on") << "the round button shows what plays";
    EXPECT_EQ(count("SoundOffButton"), 1);
    EXPECT_EQ(count("SoundOnButton"), 2);  // also at scene start

    ASSERT_TRUE(press(notificationSwitch(*this)));
    // Notifications are stored the same inverted way, 1 for off.
    EXPECT_EQ(kv().getInt(Values::notification), 1);
    EXPECT_EQ(icon(notificationSwitch(*this)), "off");
    ASSERT_TRUE(press(notificationSwitch(*this)));
    EXPECT_EQ(kv().getInt(Values::notification), 0);
    EXPECT_EQ(icon(notificationSwitch(*this)), "on");
}

TEST_F(Social, SharingPassesTheStorePageOnAndLogsIt) {
    ASSERT_TRUE(startGame());
    ASSERT_TRUE(press(shareButton(*this)));
    EXPECT_EQ(share->lastText(), "https://store.example/rampart");
    EXPECT_NE(share->toastText(), "");
    EXPECT_EQ(count("ShareButton"), 1);
}

TEST_F(Social, SharingNeverWaitsOnAFifoOrDeviceAndKeepsTheLastSavedText) {
    ASSERT_TRUE(startGame());
    const std::filesystem::path file = dir / "shared.txt";
    ASSERT_TRUE(press(shareButton(*this)));
    EXPECT_EQ(share->toastText(), "Saved to shared.txt");
    EXPECT_EQ(readWholeFile(file), "https://store.example/rampart\n");

    struct Case {
        const char* make;  // "fifo" (no reader: a blocking open would wait for ever), "folder", "null"
        const char* says;
    };
    for (const Case c : {Case{"fifo", "is a FIFO, not a regular file"}, Case{"folder", "is a folder, not a file"},
                         Case{"null", "is a character device, not a regular file"}}) {
        // remove_all takes a file, a folder or a link; for a link it removes the link itself and
        // leaves /dev/null alone.
        std::filesystem::remove_all(file);
        if (std::string(c.make) == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        }
        if (std::string(c.make) == "folder") std::filesystem::create_directory(file);
        if (std::string(c.make) == "null") std::filesystem::create_symlink("/dev/null", file);
        // symlink_status does not follow links, so for the null case it sees the link itself.
        // Comparing the type after the press shows that the entry was not replaced by a regular
        // file.
        const auto kind = std::filesystem::symlink_status(file).type();
        ASSERT_TRUE(press(shareButton(*this)));
        frames(2);
        EXPECT_EQ(share->toastText(), "Could not save to shared.txt") << c.make;
        EXPECT_TRUE(log.contains("SHARE: " + file.string() + ": " + std::string(c.says) +
                                 "; the text is kept in memory only"))
            << c.make;
        EXPECT_EQ(share->lastText(), "https://store.example/rampart") << c.make;
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind) << c.make << " is left as it was";
    }
    // The last case left a link to /dev/null; without removing it the stream below would write
    // there and not create a regular file.
    std::filesystem::remove_all(file);

    // A good file is replaced whole, with nothing left beside it.
    std::ofstream(file) << "an older and much longer text than the store page address\n";
    ASSERT_TRUE(press(shareButton(*this)));
    // The old text is longer than the new one, so writing over it in place without truncating
    // would leave its tail and fail this comparison.
    EXPECT_EQ(readWholeFile(file), "https://store.example/rampart\n");
    // A temporary file left behind would carry .shared.txt in its name.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".shared.txt"), std::string::npos) << e.path();
}

TEST_F(Social, WithoutNetworkNoButtonEventIsLoggedButTheFirstDayIs) {
    network.setReachable(false);
    ASSERT_TRUE(startGame());
    auto* settings = settingsMenu(*this)->getComponent<ui::Button>();
    settings->press();
    // Lets the opening clip finish, as a press during it would be ignored and the closing event
    // never tried.
    seconds(0.5);
    settings->press();
    press(soundSwitch(*this));
    press(soundSwitch(*this));
    press(shareButton(*this));
    ASSERT_TRUE(press(at("Canvas/Settings/Submenu/Achievements")));
    // The whole log is compared, so a single event from a button above would fail the test. D0 is
    // recorded even with the network down.
    EXPECT_EQ(events(), std::vector<std::string>{"D0"});
    EXPECT_EQ(share->lastText(), "https://store.example/rampart");  // sharing itself still works
}

TEST_F(Social, ThePushTokenReachesTheControllerOnce) {
    startGame();
    // The overlay ticks the push service over several frames, but the token must be delivered a
    // single time.
    frames(3);
    EXPECT_EQ(push.tokensDelivered(), 1);
}

} // namespace
} // namespace rr::test
