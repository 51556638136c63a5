/*
 * Keeps a playback position for each channel and adds the channels' bytes into one output buffer.
 * play() sets up a channel, the other controls change its flags or volume, and mix() reads those
 * flags and moves the positions on. Channel numbers out of range are ignored, or read as 0 or
 * false.
 */
#include "engine/audio/VoiceMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace rr {

void VoiceMixer::play(int channel, const std::uint8_t* bytes, std::size_t size, bool loop, int volume) {
    if (!valid(channel)) return;
    // Replaces the whole state, so a sound already there is cut off and a hold is lifted. Null or
    // empty bytes never count as playing; otherwise an empty loop would keep mix() spinning
    // without progress.
    channels_[static_cast<std::size_t>(channel)] =
        Channel{bytes, size, 0, loop, bytes && size > 0, false, std::clamp(volume, 0, kMaxVolume)};
}

void VoiceMixer::halt(int channel) {
    if (valid(channel)) channels_[static_cast<std::size_t>(channel)].playing = false;
}

void VoiceMixer::pause(int channel) {
    if (!valid(channel)) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (c.playing) c.paused = true;
}

void VoiceMixer::resume(int channel) {
    if (valid(channel)) channels_[static_cast<std::size_t>(channel)].paused = false;
}

void VoiceMixer::setVolume(int channel, int volume) {
    if (valid(channel)) channels_[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

int VoiceMixer::volume(int channel) const {
    return valid(channel) ? channels_[static_cast<std::size_t>(channel)].volume : 0;
}

bool VoiceMixer::playing(int channel) const {
    return valid(channel) && channels_[static_cast<std::size_t>(channel)].playing;
}

bool VoiceMixer::paused(int channel) const {
    return playing(channel) && channels_[static_cast<std::size_t>(channel)].paused;
}

void VoiceMixer::haltAll() {
    for (Channel& c : channels_) c.playing = false;
}

void VoiceMixer::mix(std::uint8_t* out, std::size_t size, std::uint16_t format, std::uint8_t silence) {
    std::memset(out, silence, size);
    for (Channel& c : channels_) {
        if (!c.playing || c.paused) continue;
        std::size_t done = 0;
        while (done < size && c.playing) {
            const std::size_t n = std::min(size - done, c.size - c.position);
            SDL_MixAudioFormat(out + done, c.bytes + c.position, format, static_cast<Uint32>(n), c.volume);
            done += n;
            c.position += n;
            // A 100-byte loop filling 250 bytes is copied as 100, 100 and 50, and goes on from 50
            // next time.
            if (c.position == c.size) {
                c.position = 0;
                c.playing = c.loop;
            }
        }
    }
}

} // namespace rr
