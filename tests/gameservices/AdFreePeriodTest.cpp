// The chance button, the ad-free period it earns, its countdown and the interstitial conditions.

#include <cmath>
#include <set>

#include "engine/base/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/AdFreeTimer.h"
#include "tests/gameservices/ServicesFixture.h"

namespace rr::test {
namespace {

using AdFree = ServicesFixture;

// Checks the ad-free period from the offer on the chance button to its end, through the three
// stored keys for start, end and reward. Countdown tests write those keys before startGame,
// because the scene start decides from them whether to resume or clear a period. Other tests earn
// a period by pressing the button and letting the video play out, then read the keys back. The
// fixture's clock, network and ads stand in for the services, so time passes only through seconds
// and frames.
ui::Image* ring(GameController& g) { return g.engine().findAny("Canvas/NoAdsTimer/Holder/Ring")->getComponent<ui::Image>(); }
std::string ringText(GameController& g) {
    return g.engine().findAny("Canvas/NoAdsTimer/Holder/Time")->getComponent<ui::Text>()->text();
}

// A period stored as the game stores one (whole seconds), ending `left` after the clock's
// start plus one second, so the first reading, a frame later, falls inside the intended second.
void storePeriod(KeyValueStore& kv, DateTime now, TimeSpan left) {
    kv.setString(Values::NOADS_START, now.format());
    kv.setString(Values::NOADS_END, (now + left + TimeSpan::fromSeconds(1)).format());
    // The game stores 10 here while a period runs and 0 once it has ended; the interstitial check
    // goes by this value.
    kv.setInt(Values::NOADS_REWARD, 10);
}

// The text counts whole minutes from 60 seconds up and seconds below that; 12 minutes reads "MAX".
// The fill follows the seconds within the current minute, scaled by 0.97: 4:30 gives 30 / 60 x
// 0.97 = 0.485, and a full 2:00 gives 0.
struct CountdownCase {
    int secondsLeft;
    Color colour;
    const char* text;
    float fill;
};

// TEST_P needs the fixture's set-up and GetParam in one class, hence the two bases.
struct Countdown : ServicesFixture, ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, ShowsColourTextAndFillByTheTimeLeft) {
    const CountdownCase& c = GetParam();
    storePeriod(kv(), clock.now(), TimeSpan::fromSeconds(c.secondsLeft));
    GameController* game = startGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(at("Canvas/NoAdsTimer")->activeSelf());
    const Color got = ring(*game)->color;
    EXPECT_EQ(got.r, c.colour.r);
    EXPECT_EQ(got.g, c.colour.g);
    EXPECT_EQ(got.b, c.colour.b);
    EXPECT_EQ(got.a, 1.0f);
    EXPECT_EQ(ringText(*game), c.text);
    // The tight tolerance works because the fill comes from whole seconds. A stray tenth of a
    // second would already move it by about 0.0016.
    EXPECT_NEAR(ring(*game)->fillAmount, c.fill, 1e-5f);
}

// The odd times show that minutes are cut, not rounded: 8:59 reads "8min" with a nearly full ring,
// and 7:06 reads "7min" with 6 / 60 x 0.97 = 0.097.
INSTANTIATE_TEST_SUITE_P(AdFree, Countdown,
                         ::testing::Values(CountdownCase{4 * 60 + 30, {255, 128, 0, 1}, "4min", 0.485f},
                                           CountdownCase{45, {1, 0, 0, 1}, "45 s", 0.7275f},
                                           CountdownCase{12 * 60, {0, 0, 1, 1}, "MAX", 0.0f},
                                           CountdownCase{7 * 60 + 6, {0, 1, 0, 1}, "7min", 0.097f},
                                           CountdownCase{2 * 60, {1, 0.9215686f, 0.01568628f, 1}, "2min", 0.0f},
                                           CountdownCase{8 * 60 + 59, {0, 0, 1, 1}, "8min", 0.9538333f}));

TEST_F(AdFree, TheCountdownEndsThePeriodAtItsEnd) {
    // The stored end lies 4 seconds after the clock's start. Two seconds on, between 1 and 2
    // seconds remain and "1 s" shows; two more reach the end, which hides the timer and clears the
    // keys.
    storePeriod(kv(), clock.now(), TimeSpan::fromSeconds(3));
    GameController* game = startGame();
    EXPECT_EQ(ringText(*game), "3 s");
    seconds(2);
    EXPECT_EQ(ringText(*game), "1 s");
    seconds(2);
    EXPECT_FALSE(at("Canvas/NoAdsTimer")->activeSelf());
    EXPECT_EQ(kv().getInt(Values::NOADS_REWARD), 0);
    EXPECT_EQ(kv().getString(Values::NOADS_END), "");
}

struct StoredPeriod : ServicesFixture, ::testing::WithParamInterface<const char*> {};

TEST_P(StoredPeriod, AnEndInThePastOrAnUnreadableTimeClearsTheKeysAtSceneStart) {
    // The start is a readable time in every case, so only the end under test can cause the
    // clearing.
    kv().setString(Values::NOADS_START, "2026-12-23 08:59:00");
    kv().setString(Values::NOADS_END, GetParam());
    kv().setInt(Values::NOADS_REWARD, 10);
    GameController* game = startGame();
    EXPECT_FALSE(at("Canvas/NoAdsTimer")->activeSelf());
    EXPECT_EQ(kv().getString(Values::NOADS_START), "");
    EXPECT_EQ(kv().getString(Values::NOADS_END), "");
    EXPECT_EQ(kv().getInt(Values::NOADS_REWARD), 0);
    EXPECT_FALSE(game->adFreeTimer().countingDown());
}

// The first value is a valid time that has passed. The last has the right 19-character shape but
// month 13, day 40 and hour 99, so checking the shape alone would not reject it.
INSTANTIATE_TEST_SUITE_P(AdFree, StoredPeriod, ::testing::Values("2026-12-23 09:00:00", "soon", "", "2026-13-40 99:00:00"));

TEST_F(AdFree, AnUnreadablePeriodIsLogged) {
    // The reverse of the cases above: the end is readable and the start is not, which must also
    // end the period.
    kv().setString(Values::NOADS_START, "last tuesday");
    kv().setString(Values::NOADS_END, "2026-12-23 10:00:00");
    kv().setInt(Values::NOADS_REWARD, 10);
    startGame();
    EXPECT_TRUE(log.contains("ending the saved ad-free period"));
    EXPECT_EQ(kv().getInt(Values::NOADS_REWARD), 0);
}

TEST_F(AdFree, AWatchedChanceVideoStartsAPeriodOfTheOfferedMinutes) {
    GameController* game = startGame();
    seconds(1.1);
    // Read before the press, so the stored period is compared with the offer that was on the
    // button.
    const int minutes = game->adFreeTimer().offeredMinutes();
    ASSERT_TRUE(at("Canvas/ChanceButton")->getComponent<ui::Button>()->press());
    seconds(5.1);
    EXPECT_EQ(count("main_RewardedAds"), 1);
    EXPECT_EQ(kv().getInt(Values::NOADS_REWARD), 10);
    auto start = parseDateTime(kv().getString(Values::NOADS_START));
    auto end = parseDateTime(kv().getString(Values::NOADS_END));
    ASSERT_TRUE(start && end);
    // Start and end are both stored in whole seconds, so the length is exact: an offer of 3
    // minutes must give 180.
    EXPECT_EQ((*end - *start).micros / kMicrosPerSecond, minutes * 60);
    EXPECT_EQ(kv().getString(Values::NOADS_START).size(), 19u);  // yyyy-MM-dd HH:mm:ss
    EXPECT_TRUE(at("Canvas/NoAdsTimer")->activeSelf());
    EXPECT_TRUE(game->adFreeTimer().countingDown());

    // No interstitial while it runs.
    seconds(1.1);
    game->ShowInterstitialAd();
    EXPECT_EQ(ads->showing(), nullptr);
}

TEST_F(AdFree, TheInterstitialNeedsNetworkAndNoRunningPeriod) {
    struct Case {
        int reward;
        bool online;
        bool shows;
    };
    for (Case c : {Case{10, true, false}, Case{0, false, false}, Case{0, true, true}}) {
        GameController* game = startGame();
        seconds(1.1);
        // Set after the start, because the scene start can reset this key. No start or end time is
        // stored here, so the reward alone stands for a running period.
        kv().setInt(Values::NOADS_REWARD, c.reward);
        network.setReachable(c.online);
        game->ShowInterstitialAd();
        EXPECT_EQ(ads->showing() != nullptr, c.shows) << c.reward << " " << c.online;
        seconds(3.1);  // an interstitial plays out by itself
        EXPECT_EQ(ads->showing(), nullptr);
        // The network object outlives the iteration, so it is put back before the next game
        // starts.
        network.setReachable(true);
    }
}

TEST_F(AdFree, TheChanceDrawOffersOneThreeOrFiveMinutes) {
    GameController* game = startGame();
    EXPECT_EQ(at("Canvas/ChanceButton/Text")->getComponent<ui::Text>()->text(),
              "Remove \nAds " + std::to_string(game->adFreeTimer().offeredMinutes()) + " Min");
    // A timer of its own on the game's chance button draws again and again.
    AdFreeTimer timer(engine, *game);
    timer.setParts({.chanceButton = handleOf(at("Canvas/ChanceButton")),
                    .chanceText = handleOf(at("Canvas/ChanceButton/Text")->getComponent<ui::Text>())});
    // Hidden first, so the check at the end proves that drawing an offer shows the button again.
    at("Canvas/ChanceButton")->setActive(false);
    std::set<int> seen;
    // Runs until the four draws at the edges of the outcomes, 25, 26, 94 and 95, have each come
    // up. At about one in a hundred each, that takes some 200 draws on average; 2000 is the cap.
    for (int i = 0; i < 2000 && seen.size() < 4; ++i) {
        // A copy of the generator yields the number the next draw will use without advancing the
        // engine's own. This holds only while drawChance takes range(0, 100) as its first random
        // number.
        Random peek = engine.random();
        const int r = peek.range(0, 100);
        timer.drawChance();
        // 0 to 25 offers 3 minutes, 26 to 94 offers 1, and 95 upwards offers 5.
        const int expected = r < 26 ? 3 : r <= 94 ? 1 : 5;
        ASSERT_EQ(timer.offeredMinutes(), expected) << "draw " << r;
        const std::string text = at("Canvas/ChanceButton/Text")->getComponent<ui::Text>()->text();
        ASSERT_EQ(text, "Remove \nAds " + std::to_string(expected) + " Min");
        if (r == 25 || r == 26 || r == 94 || r == 95) seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 4u);  // every edge of the three outcomes was drawn
    EXPECT_TRUE(at("Canvas/ChanceButton")->activeSelf());
}

TEST_F(AdFree, TheChanceButtonWithoutNetworkShowsTheNetworkDialog) {
    network.setReachable(false);
    GameController* game = startGame();
    seconds(1.1);
    at("Canvas/ChanceButton")->getComponent<ui::Button>()->press();
    // Without network the press must open the dialog instead of starting a video.
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_TRUE(live(game->networkDialog)->activeSelf());
    game->CloseNetworkDialog();
    EXPECT_FALSE(live(game->networkDialog)->activeSelf());
}

TEST_F(AdFree, TheShopButtonLeavesTheControllerBehind) {
    GameController* game = startGame();
    game->gotoShop();
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), kShopScene);
    // The controller must be gone both from the lookup the game uses and from the scene by name.
    EXPECT_EQ(liveController(engine), nullptr);
    EXPECT_EQ(engine.findAny("GameController"), nullptr);
}

} // namespace
} // namespace rr::test
