// The same playback rules hold with no device, a muted one and a real mixer (SDL's dummy driver).

#include "tests/audio/AudioFixture.h"

namespace rr::test {
namespace {

struct AudioSourceTest : ::testing::TestWithParam<Output> {
    AudioEngine a;
    void SetUp() override { ASSERT_TRUE(a.start(GetParam())) << "the dummy audio driver did not open"; }
    bool withMixer() const { return GetParam() == Output::DummyDriver; }
    /// With a mixer, the source's voice is sounding; without one there is no voice at all.
    void expectVoiceSounding(const AudioSource& s, bool sounding) {
        if (withMixer())
            EXPECT_EQ(a.device.isVoicePlaying(s.voice()), sounding);
        else
            EXPECT_EQ(s.voice(), AudioVoice{});
    }
};

// "jump" lasts 0.25 s: 15 frames of 1/60 s.
TEST_P(AudioSourceTest, OneShotPlaysForItsLengthInGameTime) {
    AudioSource* s = a.source("jump");
    a.frames(2);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    expectVoiceSounding(*s, true);
    a.frames(14);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->position(), 14.0 / 60.0, 1e-9);
    a.frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->position(), 0.0);
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* s = a.source("jump");
    s->play();
    a.frames(6);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    if (withMixer()) {
        EXPECT_TRUE(a.device.isVoicePaused(s->voice()));
    }
    a.frames(120);
    EXPECT_TRUE(s->isPaused());
    EXPECT_NEAR(s->position(), 0.1, 1e-9);

    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    expectVoiceSounding(*s, true);
    a.frames(8);  // 0.1 + 8/60 s of 0.25 s
    EXPECT_TRUE(s->isPlaying());
    a.frames(1);
    EXPECT_FALSE(s->isPlaying());

    // Pausing a finished sound, or unpausing one that is not paused, changes nothing.
    s->pause();
    EXPECT_FALSE(s->isPaused());
    s->unPause();
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, StopEndsThePlayAndPlayRestartsFromTheStart) {
    AudioSource* s = a.source("jump");
    s->play();
    a.frames(10);
    AudioVoice first = s->voice();
    s->play();  // restart while playing
    if (withMixer()) {
        EXPECT_FALSE(a.device.isVoicePlaying(first));
    }
    a.frames(14);
    EXPECT_TRUE(s->isPlaying());

    AudioVoice second = s->voice();
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->position(), 0.0);
    if (withMixer()) {
        EXPECT_FALSE(a.device.isVoicePlaying(second));
    }

    s->play();
    s->pause();
    s->stop();  // a paused sound stops too
    EXPECT_FALSE(s->isPaused());
    s->unPause();
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, ALoopPlaysUntilStopped) {
    AudioSource* s = a.source("tick", true);  // 0.04 s
    s->play();
    a.frames(100);
    EXPECT_TRUE(s->isPlaying());
    expectVoiceSounding(*s, true);
    EXPECT_LT(s->position(), s->clip()->duration());
    EXPECT_NEAR(s->position(), std::fmod(100.0 / 60.0, 0.04), 1e-6);
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    // The loop flag counts from the next play on.
    s->setLoop(false);
    EXPECT_FALSE(s->loop());
    s->play();
    a.frames(3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, DisablingOrDestroyingTheObjectStopsTheSound) {
    AudioSource* s = a.source("music", true);
    s->play();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->setEnabled(true);
    EXPECT_FALSE(s->isPlaying());  // enabling does not play by itself

    s->play();
    AudioVoice voice = s->voice();
    SceneObject* o = &s->object();
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    if (withMixer()) {
        EXPECT_FALSE(a.device.isVoicePlaying(voice));
    }
    o->setActive(true);

    s->play();
    voice = s->voice();
    a.engine.destroy(o);
    a.frames(1);
    EXPECT_EQ(a.engine.find("Sound music"), nullptr);
    if (withMixer()) {
        EXPECT_FALSE(a.device.isVoicePlaying(voice));
    }
}

TEST_P(AudioSourceTest, NothingPlaysWithoutAClipOrOnAnInactiveObject) {
    SceneObject* o = a.engine.create("Empty");
    auto* none = o->addComponent<AudioSource>();
    none->play();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_TRUE(a.log.contains("has no clip"));

    AudioSource* s = a.source("pop");
    s->object().setActive(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(a.log.contains("cannot play a disabled audio source"));

    // A new clip stops the old one.
    s->object().setActive(true);
    s->play();
    s->setClip(synthesizeClip("gem"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clip()->name(), "gem");
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(Output::NoDevice, Output::Muted, Output::DummyDriver),
                         [](const auto& info) { return std::string(outputName(info.param)); });

} // namespace
} // namespace rr::test
