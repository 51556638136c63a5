// The mixer side of the device, on SDL's dummy driver, and the fallback to muted output.

#include <SDL_mixer.h>

#include <algorithm>

#include "tests/audio/AudioFixture.h"

namespace rr::test {
namespace {

struct AudioDeviceTest : ::testing::Test {
    AudioEngine a;
    void SetUp() override { ASSERT_TRUE(a.start(Output::DummyDriver)) << "the dummy audio driver did not open"; }
    // Counts the recent log lines that contain the text, for tests where a message must come an
    // exact number of times.
    int lines(const char* text) const {
        return static_cast<int>(std::count_if(a.log.recent().begin(), a.log.recent().end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(AudioDeviceTest, ClipsAreConvertedToTheOutputFormat) {
    ASSERT_FALSE(a.device.muted());
    ASSERT_EQ(a.device.outputRate(), 44100);
    ASSERT_EQ(a.device.outputChannels(), 2);
    AudioClipPtr tick = synthesizeClip("tick");
    EXPECT_EQ(a.device.preparedBytes(*tick), 0u);
    a.device.prepare(tick);
    // 16-bit stereo: 4 bytes per mono sample.
    EXPECT_EQ(a.device.preparedBytes(*tick), tick->sampleCount() * 4);

    // A clip at another rate is resampled to the output rate: about twice as many frames.
    AudioClipPtr half = synthesizeClip("tick", 22050);
    a.device.prepare(half);
    // Half the rate gives half the samples, and resampling doubles them again. The 64 bytes of
    // slack are 16 stereo frames, for rounding at the ends.
    EXPECT_NEAR(static_cast<double>(a.device.preparedBytes(*half)), tick->sampleCount() * 4.0, 64.0);
}

TEST_F(AudioDeviceTest, VolumeGoesToTheMixerChannel) {
    AudioSource* s = a.source("music", true);
    s->setVolume(0.5f);
    s->play();
    ASSERT_TRUE(a.device.isVoicePlaying(s->voice()));
    // A volume of -1 only asks the mixer for the current value. Its full volume is 128, so 0.5
    // becomes 64.
    EXPECT_EQ(Mix_Volume(s->voice().channel, -1), 64);
    s->setVolume(2.0f);
    // Values above 1 are held at 1, both in the source and on the channel.
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_EQ(Mix_Volume(s->voice().channel, -1), MIX_MAX_VOLUME);
}

TEST_F(AudioDeviceTest, AStaleVoiceCannotTouchALaterSoundOnItsChannel) {
    AudioClipPtr music = synthesizeClip("music");
    AudioVoice old = a.device.play(music, true, 1.0f);
    a.device.stop(old);
    AudioVoice later = a.device.play(music, true, 1.0f);
    // Both voices must share a channel for the test to mean anything: the channel number alone
    // can't tell the old voice from the later one.
    ASSERT_EQ(later.channel, old.channel);
    a.device.stop(old);
    a.device.pause(old);
    EXPECT_TRUE(a.device.isVoicePlaying(later));

    // Closing and opening again invalidates every voice.
    a.device.close();
    EXPECT_TRUE(a.device.muted());
    // The driver name set in start() lasted only for that call, so it has to be set again before
    // reopening.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(a.device.open());
    AudioVoice fresh = a.device.play(music, true, 1.0f);
    a.device.stop(later);
    EXPECT_TRUE(a.device.isVoicePlaying(fresh));
}

TEST_F(AudioDeviceTest, SuspendHoldsEverySoundAndKeepsOwnPausesOnResume) {
    AudioSource* music = a.source("music", true);
    AudioSource* loop = a.source("tick", true);
    music->play();
    loop->play();
    // Paused by its own source before the device is suspended, so resumeAll must leave it paused
    // until unPause.
    loop->pause();
    a.device.pauseAll();
    EXPECT_TRUE(a.device.isVoicePaused(music->voice()));
    // A sound started while suspended waits for the resume.
    AudioSource* late = a.source("gem");
    late->play();
    EXPECT_TRUE(a.device.isVoicePaused(late->voice()));
    a.device.resumeAll();
    EXPECT_TRUE(a.device.isVoicePlaying(music->voice()));
    EXPECT_TRUE(a.device.isVoicePaused(loop->voice()));
    loop->unPause();
    EXPECT_TRUE(a.device.isVoicePlaying(loop->voice()));
}

TEST_F(AudioDeviceTest, EveryChannelBusyLeavesTheSoundOutButTheSourcePlays) {
    AudioClipPtr music = synthesizeClip("music");
    // The sounds loop, so no channel comes free by itself before the next play.
    for (int i = 0; i < AudioDevice::kMixChannels; ++i) ASSERT_NE(a.device.play(music, true, 1.0f), AudioVoice{});
    AudioSource* s = a.source("pop");
    s->play();
    // An empty voice means that no channel was given. The source still counts as playing, so game
    // code that waits for the sound acts the same with or without a channel.
    EXPECT_EQ(s->voice(), AudioVoice{});
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(lines("every mixer channel is busy"), 1);
}

TEST_F(AudioDeviceTest, OnlyOneDeviceHoldsTheMixer) {
    AudioDevice second(a.log);
    // The failed open must leave the second device muted and the first one still working.
    EXPECT_FALSE(second.open());
    EXPECT_TRUE(second.muted());
    EXPECT_TRUE(a.log.contains("already holds the mixer"));
    EXPECT_FALSE(a.device.muted());
}

// No fixture device here: the driver is missing from the start.
TEST(AudioDeviceFallback, AMissingDriverRunsMutedWithOneLogLine) {
    AudioEngine a;
    // start() is not used because it would choose the dummy driver; the device is handed to the
    // engine by hand, before it is opened.
    a.engine.provide<AudioDevice>(&a.device);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        EXPECT_FALSE(a.device.open());
    }
    EXPECT_TRUE(a.device.muted());
    ASSERT_EQ(a.log.recent().size(), 1u);
    EXPECT_NE(a.log.recent().front().find("running muted"), std::string::npos) << a.log.recent().front();

    AudioSource* s = a.source("pop");  // 0.12 s
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->voice(), AudioVoice{});
    // 0.12 s is 7.2 frames of 1/60 s, so the sound is over by the eighth frame even though no
    // mixer plays it.
    a.frames(8);
    EXPECT_FALSE(s->isPlaying());

    // The driver can come back later.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_TRUE(a.device.open());
}

} // namespace
} // namespace rr::test
