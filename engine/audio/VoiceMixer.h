#pragma once
// The channels of the sound output and their mixing: each channel plays one stretch of samples
// already in the output format, once or looping, at a volume of 0..128, and can be held. mix()
// fills an output buffer the way SDL's audio callback asks. No locking here: the audio device
// holds SDL's audio lock around every call.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rr {

class VoiceMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxVolume = 128;  ///< full volume, as SDL_MixAudioFormat takes it

    /// Starts the bytes (output format, whole frames; they must outlive the playback) on a channel
    /// from their start at a volume of 0..kMaxVolume, not held.
    void play(int channel, const std::uint8_t* bytes, std::size_t size, bool loop, int volume);
    /// Ends the channel's sound.
    void halt(int channel);
    /// Holds the channel's sound where it is (only a sounding channel).
    void pause(int channel);
    /// Lets a held sound go on.
    void resume(int channel);
    void setVolume(int channel, int volume);
    int volume(int channel) const;
    /// Has a sound that has not ended (held or not).
    bool playing(int channel) const;
    /// Holds a sound.
    bool paused(int channel) const;
    /// Ends every sound.
    void haltAll();

    /// Fills the buffer with silence, then adds each sounding channel's next bytes at its volume
    /// (SDL_MixAudioFormat in the format, clipping); a sound that runs out ends, a loop starts over.
    void mix(std::uint8_t* out, std::size_t size, std::uint16_t format, std::uint8_t silence);

private:
    struct Channel {
        const std::uint8_t* bytes = nullptr;
        std::size_t size = 0, position = 0;
        bool loop = false, playing = false, paused = false;
        int volume = kMaxVolume;
    };
    bool valid(int channel) const { return channel >= 0 && channel < kChannels; }
    std::array<Channel, kChannels> channels_{};
};

} // namespace rr
