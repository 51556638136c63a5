#pragma once
// A sound held in memory: mono samples in [-1, 1] at a known sample rate. The game's clips are
// synthesized in code (Synth.h); the audio device converts them to its own format when played.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    /// A clip of these samples. Values outside [-1, 1] are clamped and NaNs become 0; a sample rate
    /// of 0 or less is replaced by 44100 Hz.
    AudioClip(std::string_view name, int sampleRate, std::vector<float> samples);

    /// The name it was made under ("pop", "music").
    const std::string& name() const { return name_; }
    /// Samples per second (Hz).
    int sampleRate() const { return sampleRate_; }
    /// Mono samples in [-1, 1].
    const std::vector<float>& samples() const { return samples_; }
    /// Number of samples.
    std::size_t sampleCount() const { return samples_.size(); }
    /// Length in seconds.
    double duration() const { return static_cast<double>(samples_.size()) / sampleRate_; }
    /// Largest absolute sample value, 0 for a silent or empty clip.
    float peak() const { return peak_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    float peak_ = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace rr
