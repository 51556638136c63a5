// A run of the real game scene: tap-to-play, the release sweep, the slide, the height check, the
// progress bar, the banner requests and the quit dialog. The car is held still (its movement has
// tests of its own), so the tests turn its corners by calling IncreaseFloor as the car does.

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/ObstacleController.h"
#include "game/services/AdManager.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

struct MainLoop : GameFixture {
    ObstacleController& pop(const Obstacle& o) const { return *live(o.gameObject)->getComponent<ObstacleController>(); }

    /// The obstacles of floor 1 are released at the frames their posX allows.
    GameController* startRun(std::vector<Vec2> pattern) {
        GameController* g = startWithTestPattern(std::move(pattern));
        if (!g) return nullptr;
        live(g->m_character)->getComponent<CharacterControl>()->setEnabled(false);
        g->TapToPlayClick();
        return g;
    }
    /// The controller's sound source of this clip.
    AudioSource* controllerSound(std::string_view clip) {
        std::vector<AudioSource*> own;
        at("GameController")->getComponents(own);
        for (AudioSource* s : own)
            if (s->clip() && s->clip()->name() == clip) return s;
        return nullptr;
    }
};

TEST_F(MainLoop, TapToPlayStartsTheRunAndHidesTheMainScreen) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    frames(3);
    EXPECT_EQ(GameController::m_frameCount, 0);  // frames count only while playing
    g->TapToPlayClick();
    frames(5);
    EXPECT_EQ(stats.state, "Playing");
    EXPECT_EQ(GameController::m_frameCount, 5);
    for (const char* path : {"Canvas/TapToPlay", "Canvas/Score", "Canvas/Sound", "Canvas/NoAds", "Canvas/Settings", "Canvas/Shop", "Canvas/Gem", "Canvas/Quit", "Canvas/ChanceButton"})
        EXPECT_FALSE(shown(path)) << path;
    EXPECT_TRUE(at("Canvas/Slider")->activeSelf());
    SceneObject* icon = at("Canvas/Settings/Submenu/NotificationSwitch/Off");
    ASSERT_TRUE(icon->getComponent<ui::Image>());
    EXPECT_EQ(icon->getComponent<ui::Image>()->color.a, 0.0f);
    SceneObject* trail = at(live(g->carParent), "Car" + std::to_string(store->getInt("CharacterIndex")) + "/Trail");
    EXPECT_TRUE(trail->getComponent<TrailRenderer>()->enabled());
    g->InitializeGame();
    EXPECT_EQ(GameController::m_frameCount, 0);
    EXPECT_FALSE(trail->getComponent<TrailRenderer>()->enabled());
}

TEST_F(MainLoop, TheSweepReleasesEachObstacleInTheFrameItsPlaceAllows) {
    GameController* g = startRun({{0, 0}, {0.55f, 0}, {3.0f, 0}, {3.2f, 0}, {19.8f, 0}});
    ASSERT_TRUE(g);
    g->IncreaseFloor();  // the car's first corner: floor 1
    ASSERT_EQ(g->tower().currentFloor(), &g->tower().floors()[0]);
    // The debug panel's floor label names the floor's pattern.
    auto* floorLabel = at("Canvas/Debug/TestGroup/Floor/FloorLabel")->getComponent<ui::Text>();
    ASSERT_TRUE(floorLabel);
    EXPECT_EQ(floorLabel->text(), "0 - 0");
    const auto& obstacles = g->tower().floors()[0].Obstacles;
    std::vector<int> releasedAt(obstacles.size(), 0);
    for (int frame = 1; frame <= 45; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < obstacles.size(); ++i)
            if (obstacles[i].released && !releasedAt[i]) releasedAt[i] = frame;
    }
    EXPECT_EQ(releasedAt, (std::vector<int>{2, 3, 7, 7, 0}));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(pop(obstacles[i]).m_isPopStarted);
    EXPECT_FALSE(pop(obstacles[4]).m_isPopStarted);
    EXPECT_GE(g->tower().sweepPosition(), 20.0f);
    // The next floor starts its own sweep; floor 1's hidden obstacle stays hidden.
    g->IncreaseFloor();
    EXPECT_EQ(g->tower().sweepPosition(), 0.0f);
    frames(45);
    EXPECT_FALSE(pop(obstacles[4]).m_isPopStarted);
    EXPECT_TRUE(g->tower().floors()[1].Obstacles[0].released);
}

TEST_F(MainLoop, ARestartDoesNotGoOnSweepingTheLastRunsFloor) {
    GameController* g = startRun({{2, 0}, {15, 0}});
    ASSERT_TRUE(g);
    g->IncreaseFloor();
    frames(6);  // the run ends mid-sweep: the obstacle at 15 is still hidden
    ASSERT_TRUE(g->tower().floors()[0].Obstacles[0].released);
    ASSERT_FALSE(g->tower().floors()[0].Obstacles[1].released);
    g->InitializeGame();
    g->TapToPlayClick();
    frames(40);  // no corner yet: nothing of the new stage may pop out
    EXPECT_EQ(g->tower().currentFloor(), nullptr);
    for (const Floor& f : g->tower().floors())
        for (const Obstacle& o : f.Obstacles) {
            EXPECT_FALSE(o.released);
            EXPECT_FALSE(pop(o).m_isPopStarted);
        }
}

TEST_F(MainLoop, PopSoundsFollowTheSoundSetting) {
    for (int sound : {0, 1}) {
        store->setInt("Sound", sound);
        GameController* g = startRun({{1, 0}});
        ASSERT_TRUE(g);
        AudioSource* popSound = controllerSound("pop");
        ASSERT_TRUE(popSound);
        g->IncreaseFloor();
        frames(3);
        EXPECT_TRUE(g->tower().floors()[0].Obstacles[0].released);
        EXPECT_EQ(popSound->isPlaying(), sound == 0) << "Sound " << sound;
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        frames(1);
    }
}

TEST_F(MainLoop, AReleasedObstacleSlidesOntoTheDrivingLineAndBecomesFree) {
    GameController* g = startRun({{0, 0}});
    ASSERT_TRUE(g);
    g->IncreaseFloor();
    g->IncreaseFloor();  // floor 2, the Right side: hidden at x 19.7
    const Obstacle& o = g->tower().floors()[1].Obstacles[0];
    RigidBody* body = live(o.gameObject)->getComponent<RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic());
    float lastX = 19.7f;
    bool sawBetween = false;
    for (int frame = 0; frame < 20 && !pop(o).m_isPopped; ++frame) {
        frames(1);
        float x = live(o.gameObject)->transform().position().x;
        EXPECT_GE(x, lastX);
        sawBetween |= x > 19.7f && x < 20.5f;
        lastX = x;
    }
    EXPECT_TRUE(pop(o).m_isPopped);
    EXPECT_TRUE(sawBetween);
    Vec3 at = live(o.gameObject)->transform().position();
    // Held on the line's plane; free, it may have moved for the rest of the frame's steps.
    EXPECT_EQ(at.x, 20.5f);
    EXPECT_NEAR(at.y, 5.4f, 0.02f);
    EXPECT_NEAR(at.z, -20.0f, 0.01f);
    EXPECT_EQ(pop(o).target, 20.5f);
    EXPECT_FALSE(body->isKinematic());

    // The next stage start puts it back: hidden, frozen, flags clear.
    g->InitializeGame();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(pop(o).m_isPopStarted);
    EXPECT_FALSE(pop(o).m_isPopped);
    EXPECT_EQ(pop(o).m_lerpTime, 0.0f);
}

TEST_F(MainLoop, OnlyAFirstActivationRemovesAnObstacleFarBelowTheCar) {
    GameController* g = startRun({{10, 0}});
    ASSERT_TRUE(g);
    SceneObject* first = live(g->tower().floors()[0].Obstacles[0].gameObject);
    frames(1);  // the obstacle's first frame: its height check starts
    Vec3 car = live(g->m_character)->transform().position();
    live(g->m_character)->transform().setPosition({car.x, first->transform().position().y + 25, car.z});
    frames(40);
    EXPECT_FALSE(first->activeSelf());

    // The next setup places the same pooled object again; now it stays, however far the car is.
    g->InitializeGame();
    ASSERT_EQ(live(g->tower().floors()[0].Obstacles[0].gameObject), first);
    EXPECT_TRUE(first->activeSelf());
    live(g->m_character)->transform().setPosition({car.x, 500, car.z});
    frames(120);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(MainLoop, TheProgressBarShowsTheFloorAndTheSideCovered) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    ASSERT_TRUE(live(g->charController));
    auto* slider = at("Canvas/Slider")->getComponent<ui::Slider>();
    ASSERT_TRUE(slider);
    live(g->charController)->setEnabled(false);  // the test sets the car's progress itself
    g->TapToPlayClick();
    for (int i = 0; i < 3; ++i) g->IncreaseFloor();
    CharacterControlProbe::setRemainingDistance(*live(g->charController), 5.25f);
    frames(1);
    EXPECT_EQ(g->progressBar().exact(), 0.34375f);
    EXPECT_EQ(g->progressBar().shown(), 0.3438f);
    EXPECT_EQ(slider->value(), 0.3438f);
    // At a side's start corner the fraction is 0 and the bar keeps its value.
    CharacterControlProbe::setRemainingDistance(*live(g->charController), 21);
    frames(1);
    EXPECT_EQ(slider->value(), 0.3438f);
    for (int i = 0; i < 4; ++i) g->IncreaseFloor();
    EXPECT_FALSE(g->IsLastFloor());
    g->IncreaseFloor();
    EXPECT_TRUE(g->IsLastFloor());
    CharacterControlProbe::setRemainingDistance(*live(g->charController), 0);
    frames(1);
    EXPECT_EQ(slider->value(), 1.0f);
    // No bar while testing a pattern.
    g->m_isTestingLevel = true;
    CharacterControlProbe::setRemainingDistance(*live(g->charController), 10.5f);
    frames(1);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(MainLoop, BannerRequestsAreMadeOnlyWhenTheirStateChanges) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    AdManager* ads = findAdManager(engine);
    ASSERT_TRUE(ads);
    int shows = ads->showBannerRequests(), hides = ads->hideBannerRequests();
    frames(5);  // Ready: hidden already, nothing asked
    EXPECT_EQ(ads->showBannerRequests(), shows);
    EXPECT_EQ(ads->hideBannerRequests(), hides);
    g->TapToPlayClick();
    frames(5);
    g->m_gameState = GameState::EndFail;  // a crash
    frames(10);
    EXPECT_EQ(ads->showBannerRequests(), shows + 1);
    EXPECT_TRUE(g->bannerShowing());
    g->m_gameState = GameState::WAIT_FOR_INPUT;  // the clear screen keeps what was asked
    frames(5);
    g->InitializeGame();
    frames(10);
    EXPECT_EQ(ads->hideBannerRequests(), hides + 1);
    g->m_gameState = GameState::EndSuccess;
    frames(10);
    EXPECT_EQ(ads->showBannerRequests(), shows + 2);
    EXPECT_EQ(ads->hideBannerRequests(), hides + 1);
    // On a revive's game over the banner is not asked for.
    g->InitializeGame();
    frames(2);
    GameControllerProbe::revived(*g) = true;
    g->m_gameState = GameState::EndFail;
    frames(10);
    EXPECT_EQ(ads->showBannerRequests(), shows + 2);
    EXPECT_EQ(ads->hideBannerRequests(), hides + 2);
}

TEST_F(MainLoop, TheBackKeyOpensTheQuitDialogInAnyState) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    g->TapToPlayClick();
    frames(2);
    EXPECT_FALSE(at("Canvas/Quit")->activeSelf());
    engine.input().queueBackDown();
    frames(1);
    EXPECT_TRUE(at("Canvas/Quit")->activeSelf());
    EXPECT_EQ(g->m_gameState, GameState::Playing);  // the car keeps driving
    g->QuitNoButtonClick();
    EXPECT_FALSE(at("Canvas/Quit")->activeSelf());
    EXPECT_FALSE(engine.quitRequested());
    g->QuitYesButtonClick();
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
} // namespace rr::test
