#pragma once
// The game's sounds, synthesized in code: no sound files are shipped. Each name always gives the
// same samples.
//
//   effects: pop, jump, fail, crash, success, start, gem, tick, boost, slow, click, purchase, equip, praise
//   music:   a loop of whole bars with melody, bass and drums that repeats without a seam

#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace rr {

struct SynthClipInfo {
    std::string_view name;
    double seconds;  ///< length of the clip
    bool loop;       ///< made to repeat without a click at the seam
};

/// Every clip the synthesizer builds: the effects, then "music".
std::span<const SynthClipInfo> synthClips();

/// Builds the named clip at the sample rate (Hz, default 44100). Null for an unknown name or a
/// sample rate outside 8000..192000 Hz.
AudioClipPtr synthesizeClip(std::string_view name, int sampleRate = AudioClip::kDefaultSampleRate);

} // namespace rr
