/*
 * Looks up a clip by name, lets its builder mix into a silent buffer of the listed length, then
 * limits the peak and wraps the result. Nothing is cached: each successful call returns a new
 * clip, which an AudioDevice would convert separately.
 */
#include "engine/audio/Synth.h"

#include <array>

#include "engine/audio/SynthClips.h"
#include "engine/audio/SynthTone.h"

namespace rr {

namespace {

using Builder = void (*)(std::vector<float>&, int);

// A row's index also selects its builder in kBuilders, so a new sound needs an entry at the same
// place in both arrays. The length sets the buffer size: "tick" at 8000 Hz is 320 samples.
constexpr std::array<SynthClipInfo, 15> kInfos{{
    {"pop", 0.12, false},
    {"jump", 0.25, false},
    {"fail", 0.9, false},
    {"crash", 0.7, false},
    {"success", 1.2, false},
    {"start", 0.5, false},
    {"gem", 0.4, false},
    {"tick", 0.04, false},
    {"boost", 0.6, false},
    {"slow", 0.6, false},
    {"click", 0.05, false},
    {"purchase", 0.5, false},
    {"equip", 0.3, false},
    {"praise", 0.45, false},
    {"music", 8.0, true},
}};

// Same order as kInfos.
constexpr std::array<Builder, 15> kBuilders{
    synth::buildPop,     synth::buildJump,     synth::buildFail,  synth::buildCrash,  synth::buildSuccess,
    synth::buildStart,   synth::buildGem,      synth::buildTick,  synth::buildBoost,  synth::buildSlow,
    synth::buildClick,   synth::buildPurchase, synth::buildEquip, synth::buildPraise, synth::buildMusic,
};

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

} // namespace

std::span<const SynthClipInfo> synthClips() { return kInfos; }

AudioClipPtr synthesizeClip(std::string_view name, int sampleRate) {
    if (sampleRate < kMinRate || sampleRate > kMaxRate) return nullptr;
    for (std::size_t i = 0; i < kInfos.size(); ++i) {
        if (kInfos[i].name != name) continue;
        std::vector<float> samples = synth::silence(kInfos[i].seconds, sampleRate);
        kBuilders[i](samples, sampleRate);
        // Overlapping notes can add up past 1, so the peak is limited before the AudioClip
        // constructor, which would cut off the excess sample by sample.
        synth::limitPeak(samples);
        return std::make_shared<const AudioClip>(name, sampleRate, std::move(samples));
    }
    return nullptr;
}

} // namespace rr
