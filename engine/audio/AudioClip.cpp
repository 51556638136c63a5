/*
 * Sanitizes a clip's samples and records their peak in a single pass at construction.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace rr {

AudioClip::AudioClip(std::string_view name, int sampleRate, std::vector<float> samples)
    : name_(name), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate), samples_(std::move(samples)) {
    for (float& s : samples_) {
        // NaN fails both comparisons below, so it has to be replaced before them.
        if (std::isnan(s)) s = 0.0f;
        if (s > 1.0f) s = 1.0f;
        if (s < -1.0f) s = -1.0f;
        float a = std::fabs(s);
        if (a > peak_) peak_ = a;
    }
}

} // namespace rr
