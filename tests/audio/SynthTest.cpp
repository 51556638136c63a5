/*
 * Builds the game's synthesized sounds by name and checks what comes out: length, loudness,
 * fade-out, a smooth loop point and repeatable samples, with null for names or rates that can't be
 * served. The table from synthClips drives the broadest test, and peakOf measures loudness over
 * part of a clip. The last test constructs AudioClip directly to show how it cleans its input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

namespace rr {
namespace {

// Largest absolute sample in [from, to), with the range cut at the end of the vector. An empty
// range gives 0.
float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0.0f;
    for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Synth, EveryClipHasItsLengthAndIsHeard) {
    // Without this minimum an empty table would let the loops below pass having checked nothing.
    ASSERT_GE(synthClips().size(), 11u);
    for (int rate : {44100, 22050}) {
        for (const SynthClipInfo& info : synthClips()) {
            SCOPED_TRACE(std::string(info.name) + " at " + std::to_string(rate) + " Hz");
            AudioClipPtr clip = synthesizeClip(info.name, rate);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->name(), info.name);
            EXPECT_EQ(clip->sampleRate(), rate);
            // The length is rounded to a whole number of samples, which is why the duration below
            // may be off by up to one sample.
            EXPECT_EQ(clip->sampleCount(), static_cast<std::size_t>(std::lround(info.seconds * rate)));
            EXPECT_NEAR(clip->duration(), info.seconds, 1.0 / rate);
            EXPECT_GT(clip->peak(), 0.2f);
            EXPECT_LE(clip->peak(), 0.9f + 1e-6f);
            const auto& s = clip->samples();
            if (!info.loop) {
                EXPECT_LT(info.seconds, 2.0);
                // A one-shot fades out instead of being cut off.
                EXPECT_LT(std::fabs(s.back()), 0.01f);
                // Looks at the last fiftieth: a clip of 22050 samples has its final 441 checked.
                EXPECT_LT(peakOf(s, s.size() - s.size() / 50, s.size()), 0.2f);
            }
        }
    }
}

TEST(Synth, TheMusicLoopsWithoutAClickAndFillsEverySecond) {
    AudioClipPtr music = synthesizeClip("music");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->duration(), 4.0);
    const auto& s = music->samples();
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.01f);
    // One sample further in on each side, so the seam must be smooth beyond the two end samples.
    EXPECT_LT(std::fabs(s[s.size() - 2] - s[1]), 0.02f);
    // Steps through whole windows of 44100 samples; a shorter remainder at the end is not checked.
    for (std::size_t second = 0; second + 44100 <= s.size(); second += 44100)
        EXPECT_GT(peakOf(s, second, second + 44100), 0.2f) << "second " << second / 44100;
}

TEST(Synth, TheSameNameGivesTheSameSamples) {
    for (const char* name : {"crash", "boost", "music"}) {
        AudioClipPtr a = synthesizeClip(name), b = synthesizeClip(name);
        EXPECT_EQ(a->samples(), b->samples()) << name;
    }
    EXPECT_NE(synthesizeClip("boost")->samples(), synthesizeClip("slow")->samples());
}

TEST(Synth, UnknownNamesAndRatesGiveNoClip) {
    EXPECT_EQ(synthesizeClip("nope"), nullptr);
    EXPECT_EQ(synthesizeClip(""), nullptr);
    EXPECT_EQ(synthesizeClip("pop", 0), nullptr);
    EXPECT_EQ(synthesizeClip("pop", 1000000), nullptr);
}

TEST(AudioClip, SamplesAreCheckedOnTheWayIn) {
    // A rate of 0 falls back to the default, 2 and -3 are clamped to 1 and -1, and NaN becomes
    // silence.
    AudioClip clip("odd", 0, {2.0f, std::nanf(""), -3.0f, 0.5f});
    EXPECT_EQ(clip.sampleRate(), AudioClip::kDefaultSampleRate);
    EXPECT_EQ(clip.samples(), (std::vector<float>{1.0f, 0.0f, -1.0f, 0.5f}));
    EXPECT_EQ(clip.peak(), 1.0f);
    EXPECT_EQ(AudioClip("empty", 8000, {}).duration(), 0.0);
}

} // namespace
} // namespace rr
