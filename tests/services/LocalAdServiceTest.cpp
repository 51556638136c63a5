/*
 * Runs a LocalAdService against a real Engine and checks what the game and the player would
 * notice. A test first calls make, since ads is null until then, then creates an ad, lets watched
 * tie its handlers to the fixture's counters, and moves time on with seconds, which runs engine
 * frames instead of waiting. Results are read from the counters, from the service, and from the
 * panel and banner objects looked up by path in the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/Button.h"

namespace rr {
namespace {

// Declaration order matters: the engine is built on the log and the overlay on the engine, and ads
// comes after them, so the service is destroyed before the overlay it was given.
struct AdFixture : ::testing::Test {
    Log log;
    Engine engine{quiet(log)};
    ServiceOverlay overlay{engine};
    std::unique_ptr<LocalAdService> ads;
    int rewards = 0, closes = 0, failures = 0;

    // Runs inside the engine's initializer, so echoing is already off when the Engine constructor
    // receives the log.
    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }
    // The zero defaults for minPlay and gap leave interstitials unpaced. Calling it again replaces
    // the service, which the fill rate test uses to start each run afresh.
    void make(double fillRate, bool playOut, const Network* network = nullptr, double minPlay = 0, double gap = 0) {
        LocalAdService::Settings s;
        s.timing.interstitialMinPlaySeconds = minPlay;
        s.timing.interstitialGapSeconds = gap;
        s.network = network;
        s.timing.loadSeconds = 1.0;
        s.timing.fillRate = fillRate;
        s.timing.rewardedSeconds = 5.0;
        s.timing.interstitialSeconds = 3.0;
        s.testIds.rewarded = "test/3";
        s.playOutByThemselves = playOut;
        ads = std::make_unique<LocalAdService>(overlay, s);
    }
    // The counters add up over all ads hooked in one test, so a second ad continues from the first
    // one's totals. The handlers capture the fixture.
    AdHandle watched(AdHandle ad) {
        ad->onRewardEarned = [this](const AdReward&) { ++rewards; };
        ad->onClosed = [this] { ++closes; };
        ad->onFailedToLoad = [this](const std::string&) { ++failures; };
        return ad;
    }
    // Rounds to whole frames: 0.9 s gives 54 and 1.1 s gives 66, on either side of the 60 frames a
    // load takes.
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.frame(1.0 / 60.0);
    }
    SceneObject* panel() const { return engine.find("Services/AdPanel"); }
};

TEST_F(AdFixture, ARequestLoadsAfterItsDelayAndAWatchedVideoRewardsThenCloses) {
    make(1.0, true);
    AdHandle ad = watched(ads->createRewarded("pub/1"));
    ad->load();
    ad->show();  // still loading: nothing happens
    EXPECT_EQ(ads->showing(), nullptr);
    seconds(0.9);
    EXPECT_FALSE(ad->isLoaded());
    seconds(0.2);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_EQ(ads->showing(), ad.get());
    ASSERT_NE(panel(), nullptr);
    // The video lasts 5 s: at 4.8 s neither handler may have run, and at 5.1 s both have, because
    // this service plays ads out by themselves.
    seconds(4.8);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 0);
    seconds(0.3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(panel(), nullptr);  // the panel is hidden
    EXPECT_FALSE(ad->isLoaded());  // a watched ad is used up
}

TEST_F(AdFixture, ClosingEarlyEarnsNothingAndAWatchedVideoWaitsForItsCloseButton) {
    make(1.0, false);
    AdHandle early = watched(ads->createRewarded("pub/1"));
    early->load();
    seconds(1.1);
    early->show();
    // Two of the five seconds are watched, so the close button ends the ad with a close and no
    // reward.
    seconds(2);
    SceneObject* close = engine.find("Services/AdPanel/Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->getComponent<ui::Button>()->press());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);

    AdHandle full = watched(ads->createRewarded("pub/1"));
    full->load();
    seconds(1.1);
    full->show();
    // Past the video's end the reward is paid at once, but closes stays at the 1 left by the early
    // ad until closeShowing runs.
    seconds(6);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);  // still up: the player closes it
    ads->closeShowing();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdFixture, InterstitialsWaitForTheLaunchsFirstMinuteAndKeepTheirGap) {
    make(1.0, true, nullptr, 60, 45);
    AdHandle ad = watched(ads->createInterstitial("pub/2"));
    ad->load();
    seconds(1.1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_EQ(ads->showing(), nullptr) << "too early in the launch";
    EXPECT_TRUE(ad->isLoaded()) << "kept for later";
    seconds(59);  // 60.1 s since the launch
    ad->show();
    ASSERT_EQ(ads->showing(), ad.get());
    // The close button is there, and works, from the ad's first frame.
    SceneObject* close = engine.find("Services/AdPanel/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());
    ASSERT_TRUE(close->getComponent<ui::Button>()->press());
    EXPECT_EQ(ads->showing(), nullptr);

    AdHandle next = watched(ads->createInterstitial("pub/2"));
    next->load();
    // The load needs 1 s, so after 44 s the ad is ready and the refusal below can come from the 45
    // s gap alone. Another 1.1 s makes 45.1 s.
    seconds(44);  // 44 s after the last one went up
    next->show();
    EXPECT_EQ(ads->showing(), nullptr) << "within the gap";
    seconds(1.1);
    next->show();
    EXPECT_EQ(ads->showing(), next.get());
}

TEST_F(AdFixture, PacingLeavesRewardedVideosAlone) {
    make(1.0, true, nullptr, 60, 45);
    AdHandle ad = watched(ads->createRewarded("pub/1"));
    ad->load();
    // 1.1 s is far inside the 60 s that would hold back an interstitial, yet the rewarded video
    // goes up.
    seconds(1.1);
    ad->show();
    EXPECT_EQ(ads->showing(), ad.get());
}

TEST_F(AdFixture, TheFillRateIsDrawnFromTheSeededSourceAndAnEmptyRequestReportsOnce) {
    make(0.0, true);
    AdHandle ad = watched(ads->createRewarded("pub/1"));
    ad->load();
    // Three times the load delay, so a failure reported again on later frames would push the count
    // above 1.
    seconds(3);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(failures, 1);

    // Half the requests fill; the same seed gives the same answers.
    auto fills = [&](std::uint64_t seed) {
        // The draws come from the engine's random source, which outlives the replaced service, so
        // it must be reseeded for the second run to repeat the first.
        engine.random().reseed(seed);
        make(0.5, true);
        std::string pattern;
        for (int i = 0; i < 40; ++i) {
            AdHandle a = ads->createInterstitial("pub/2");
            a->load();
            seconds(1.05);
            pattern += a->isLoaded() ? '1' : '0';
        }
        return pattern;
    };
    std::string first = fills(7);
    EXPECT_EQ(first, fills(7));
    const auto filled = std::count(first.begin(), first.end(), '1');
    // About 20 of 40 are expected. The wide limits, 9 to 31, check that both answers occur without
    // depending on the exact sequence.
    EXPECT_GT(filled, 8);
    EXPECT_LT(filled, 32);
}

TEST_F(AdFixture, WithoutNetworkNoRequestFillsAndTheFailureSaysWhy) {
    FixedNetwork network(false);
    make(1.0, true, &network);
    AdHandle ad = watched(ads->createRewarded("pub/1"));
    std::string why;
    // Replaces the counting handler that watched installed, so failures does not move in this
    // test. With a fill rate of 1 the network is what stops the request.
    ad->onFailedToLoad = [&](const std::string& m) { why = m; };
    ad->load();
    seconds(1.1);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(why, "network unreachable");
    ad->show();
    EXPECT_EQ(ads->showing(), nullptr);
    // Back online, the next request fills.
    network.setReachable(true);
    ad->load();
    seconds(1.1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdFixture, TheBannerIsAStripThatShowsAndHides) {
    make(1.0, true);
    AdHandle banner = ads->createBanner("pub/9");
    banner->show();
    EXPECT_FALSE(ads->bannerVisible());  // not loaded yet
    banner->load();
    seconds(1.1);
    banner->show();
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_NE(engine.find("ServicesUnder/Banner"), nullptr);
    banner->hide();
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_EQ(engine.find("ServicesUnder/Banner"), nullptr);
    EXPECT_EQ(ads->testUnitId(AdKind::Rewarded), "test/3");
}

TEST_F(AdFixture, AnAdReleasedWhileShownTakesItsPanelAlong) {
    make(1.0, false);
    AdHandle ad = watched(ads->createInterstitial("pub/2"));
    ad->load();
    seconds(1.1);
    ad->show();
    ASSERT_NE(panel(), nullptr);
    // Drops the test's handle while the ad is up. The service does not play ads out here, so the
    // panel would otherwise stay; a few frames are allowed for it to go.
    ad.reset();
    seconds(0.1);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(AdFixture, ADestroyedAdLeavesTheScreenWithoutCallingItsHandlers) {
    make(1.0, false);
    AdHandle ad = watched(ads->createRewarded("pub/1"));
    ad->load();
    seconds(1.1);
    ad->show();
    seconds(6);  // watched: rewarded, waiting for its close button
    ASSERT_EQ(rewards, 1);
    ad->destroy();
    // No frame runs between destroy and this check, so the panel must go within the call itself.
    // The later load shows that a destroyed ad cannot be revived.
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(closes, 0);
    ad->load();
    seconds(1.1);
    EXPECT_FALSE(ad->isLoaded());
}

} // namespace
} // namespace rr
