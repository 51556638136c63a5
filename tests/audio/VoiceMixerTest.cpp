// The channels' mixing into an output buffer: volume, ends, loops, holds and clipping, in 16-bit
// stereo as the game's output runs.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/VoiceMixer.h"

namespace rr {
namespace {

// Frames of one value on both sides, as output bytes.
std::vector<std::uint8_t> frames(std::int16_t value, int count) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count) * 2, value);
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<std::int16_t> mixFrames(VoiceMixer& mixer, int count) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(count) * 2, 123);
    mixer.mix(reinterpret_cast<std::uint8_t*>(out.data()), out.size() * 2, AUDIO_S16SYS, 0);
    return out;
}

// The left samples of the mixed frames.
std::vector<std::int16_t> left(const std::vector<std::int16_t>& out) {
    std::vector<std::int16_t> l;
    for (std::size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
    return l;
}

using Samples = std::vector<std::int16_t>;

TEST(VoiceMixer, ASoundPlaysAtItsVolumeOnceAndEnds) {
    VoiceMixer mixer;
    const auto sound = frames(1000, 3);
    mixer.play(4, sound.data(), sound.size(), false, 64);
    EXPECT_TRUE(mixer.playing(4));
    EXPECT_EQ(left(mixFrames(mixer, 5)), (Samples{500, 500, 500, 0, 0}));
    EXPECT_FALSE(mixer.playing(4));
    EXPECT_EQ(left(mixFrames(mixer, 2)), (Samples{0, 0}));

    // Silence where nothing plays, whatever the buffer held.
    VoiceMixer quiet;
    EXPECT_EQ(mixFrames(quiet, 3), Samples(6, 0));
}

TEST(VoiceMixer, ALoopStartsOverAcrossBuffers) {
    VoiceMixer mixer;
    std::vector<std::uint8_t> ramp;
    for (std::int16_t v : {100, 200, 300}) {
        const auto f = frames(v, 1);
        ramp.insert(ramp.end(), f.begin(), f.end());
    }
    mixer.play(0, ramp.data(), ramp.size(), true, VoiceMixer::kMaxVolume);
    EXPECT_EQ(left(mixFrames(mixer, 4)), (Samples{100, 200, 300, 100}));
    EXPECT_EQ(left(mixFrames(mixer, 4)), (Samples{200, 300, 100, 200}));
    EXPECT_TRUE(mixer.playing(0));
    mixer.halt(0);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(left(mixFrames(mixer, 2)), (Samples{0, 0}));
}

TEST(VoiceMixer, AHeldSoundWaitsWhereItWasAndChannelsAddUpToTheLimit) {
    VoiceMixer mixer;
    std::vector<std::uint8_t> ramp;
    for (std::int16_t v : {10, 20, 30, 40}) {
        const auto f = frames(v, 1);
        ramp.insert(ramp.end(), f.begin(), f.end());
    }
    mixer.play(1, ramp.data(), ramp.size(), false, VoiceMixer::kMaxVolume);
    EXPECT_EQ(left(mixFrames(mixer, 2)), (Samples{10, 20}));
    mixer.pause(1);
    EXPECT_TRUE(mixer.paused(1));
    EXPECT_TRUE(mixer.playing(1));  // a held sound keeps its channel
    EXPECT_EQ(left(mixFrames(mixer, 2)), (Samples{0, 0}));
    mixer.resume(1);
    EXPECT_EQ(left(mixFrames(mixer, 3)), (Samples{30, 40, 0}));

    // Holding a channel with nothing on it holds nothing.
    mixer.pause(2);
    EXPECT_FALSE(mixer.paused(2));

    const auto loud = frames(30000, 2);
    mixer.play(2, loud.data(), loud.size(), false, VoiceMixer::kMaxVolume);
    mixer.play(3, loud.data(), loud.size(), false, VoiceMixer::kMaxVolume);
    mixer.setVolume(3, 1000);  // clamped to full
    EXPECT_EQ(mixer.volume(3), VoiceMixer::kMaxVolume);
    EXPECT_EQ(mixFrames(mixer, 2), Samples(4, 32767));
}

} // namespace
} // namespace rr
