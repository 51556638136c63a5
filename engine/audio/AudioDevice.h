#pragma once
// The sound output: SDL audio with SDL2_mixer at 44.1 kHz stereo. The host makes one, opens it and
// provides it to the engine (engine.provide<AudioDevice>(&device)); audio sources find it there.
// Without sound hardware it runs muted: sources behave the same, nothing is heard.
//
// The device must outlive the engine's audio sources, or be withdrawn first
// (engine.provide<AudioDevice>(nullptr)).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

struct Mix_Chunk;

namespace rr {

/// One playback of a clip on a mixer channel. Invalid when muted, and once stopped or replaced.
struct AudioVoice {
    int channel = -1;
    std::uint32_t serial = 0;
    /// Same playback.
    bool operator==(const AudioVoice&) const = default;
};

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;  ///< requested output rate, Hz
    static constexpr int kOutputChannels = 2;  ///< stereo
    static constexpr int kMixChannels = 32;    ///< sounds that can play at once

    explicit AudioDevice(Log& log);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the sound output. False when there is none (no hardware, no driver): one log line says
    /// why and the device runs muted.
    bool open();
    /// Runs muted without touching SDL (headless runs, tests).
    void openMuted();
    /// Stops every sound and releases the output; every voice becomes invalid.
    void close();

    /// True unless sound is really being played.
    bool muted() const { return !live_; }
    /// Output rate in Hz the mixer reports; 0 when muted.
    int outputRate() const { return rate_; }
    /// Output channels the mixer reports (2: stereo); 0 when muted.
    int outputChannels() const { return channels_; }

    /// Converts the clip to the output format and keeps it, so the clip's first play allocates
    /// nothing. Does nothing when muted or already prepared.
    void prepare(const AudioClipPtr& clip);
    /// Bytes of the clip in output format once prepared; 0 when not prepared or muted.
    std::size_t preparedBytes(const AudioClip& clip) const;

    /// Starts the clip on a free channel at a volume of 0..1; loop repeats it until stopped.
    /// Invalid voice when muted, when the clip is empty or when every channel is busy.
    AudioVoice play(const AudioClipPtr& clip, bool loop, float volume);
    /// Stops the voice (Mix_HaltChannel); a stale or invalid voice is ignored, as below.
    void stop(AudioVoice voice);
    /// Holds the voice where it is (Mix_Pause).
    void pause(AudioVoice voice);
    /// Lets a paused voice go on (Mix_Resume), unless every sound is held by pauseAll().
    void resume(AudioVoice voice);
    /// Volume 0..1 (values outside are clamped).
    void setVolume(AudioVoice voice, float volume);
    /// The mixer is playing the voice (not paused, not finished).
    bool isVoicePlaying(AudioVoice voice) const;
    /// The mixer holds the voice paused.
    bool isVoicePaused(AudioVoice voice) const;

    /// Holds every sound while the game is suspended (window hidden); resumeAll lets them go on,
    /// except those paused on their own.
    void pauseAll();
    /// Ends pauseAll().
    void resumeAll();

private:
    struct Prepared {
        AudioClipPtr clip;                // keeps the clip, so the key below stays unique
        std::vector<std::uint8_t> bytes;  // output format; must outlive the chunk
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        std::uint32_t serial = 0;  // 0: no voice owns the channel
        bool paused = false;
    };

    const Prepared* find(const AudioClip& clip) const;
    const Prepared* prepareEntry(const AudioClipPtr& clip);
    bool owns(AudioVoice voice) const;
    int freeChannel() const;

    Log& log_;
    bool live_ = false;
    bool holdingMixer_ = false;
    bool allPaused_ = false;
    int rate_ = 0;
    int channels_ = 0;
    std::uint16_t format_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::array<Channel, kMixChannels> channelState_{};
    std::vector<std::unique_ptr<Prepared>> prepared_;
    bool warnedBusy_ = false;
};

} // namespace rr
