/*
 * Plays in-memory clips through SDL2_mixer, or takes the same calls silently when no output is
 * open. open() records the rate, format and channel count the mixer reports; prepareEntry()
 * converts a clip to them once and keeps the result in prepared_, and play() starts it on a free
 * channel. A voice pairs that channel with a serial number, and later calls on it act only while
 * owns() finds the serial still in channelState_. close() undoes all of this.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace rr {

namespace {

// SDL2_mixer has one mixer per process; a second open device would share its channels and
// confuse the voices of both, so only one device holds it at a time.
bool gMixerHeld = false;

constexpr int kChunkFrames = 1024;
// SDL's audio thread waits one buffer per pass and two more when the device closes; where nobody
// listens (the dummy driver) a short buffer keeps closing, and so leaving the game, quick.
constexpr int kSilentChunkFrames = 256;

// Rounds to the nearest mixer step instead of cutting off: 0.7 gives 89.6, then 90.1 with the half
// added, so 90; 1.0 gives 128.5, so 128.
int mixVolume(float volume) {
    float v = std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

AudioDevice::AudioDevice(Log& log) : log_(log) {}

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open() {
    // Releases this device's own hold first, so opening it a second time is not refused by the
    // check below.
    close();
    if (gMixerHeld) {
        log_.write("AUDIO", "another audio device already holds the mixer; running muted");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.write("AUDIO", std::string("no sound output (") + SDL_GetError() + "); running muted");
        return false;
    }
    const char* chosen = SDL_GetCurrentAudioDriver();
    const bool silent = chosen && std::strcmp(chosen, "dummy") == 0;
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, silent ? kSilentChunkFrames : kChunkFrames) != 0) {
        log_.write("AUDIO", std::string("no sound output (") + Mix_GetError() + "); running muted");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) {
        log_.write("AUDIO", std::string("sound output reports no format (") + Mix_GetError() + "); running muted");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    // The mixer stamps a pause with SDL's millisecond clock and reads a stamp of 0 as "not paused",
    // so a sound paused within SDL's first millisecond would play on. Let that millisecond pass.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    rate_ = rate;
    channels_ = channels;
    format_ = format;
    live_ = true;
    holdingMixer_ = gMixerHeld = true;
    channelState_ = {};
    const char* driver = SDL_GetCurrentAudioDriver();
    log_.write("AUDIO", "sound output " + std::string(driver ? driver : "?") + " at " + std::to_string(rate) + " Hz, " +
                            std::to_string(channels) + " channels");
    return true;
}

void AudioDevice::openMuted() { close(); }

void AudioDevice::close() {
    if (live_) {
        Mix_HaltChannel(-1);
        // Freeing a chunk made from raw memory leaves the samples alone; they belong to the entry
        // and go with prepared_.clear(), once the channels are halted.
        for (auto& p : prepared_) Mix_FreeChunk(p->chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    prepared_.clear();
    // A device that open() refused comes through here too and must not clear the flag another
    // device has set.
    if (holdingMixer_) gMixerHeld = false;
    holdingMixer_ = false;
    live_ = false;
    allPaused_ = false;
    rate_ = channels_ = 0;
    format_ = 0;
    // Zeroed serials make every earlier voice fail owns(). nextSerial_ keeps counting, so such a
    // voice does not match after a reopen either.
    channelState_ = {};
}

const AudioDevice::Prepared* AudioDevice::find(const AudioClip& clip) const {
    for (const auto& p : prepared_)
        if (p->clip.get() == &clip) return p.get();
    return nullptr;
}

void AudioDevice::prepare(const AudioClipPtr& clip) { prepareEntry(clip); }

std::size_t AudioDevice::preparedBytes(const AudioClip& clip) const {
    const Prepared* p = find(clip);
    return p ? p->bytes.size() : 0;
}

// Returns the kept entry or converts the clip now; after a failure nothing is kept, so the next
// call tries again. Entries are held by unique_ptr, so the returned pointer stays good when
// prepared_ grows, until close().
const AudioDevice::Prepared* AudioDevice::prepareEntry(const AudioClipPtr& clip) {
    if (!live_ || !clip || clip->sampleCount() == 0) return nullptr;
    if (const Prepared* p = find(*clip)) return p;

    // The mixer plays raw chunks as they are, so the samples go to the output format first.
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate(), format_,
                                   static_cast<Uint8>(channels_), rate_);
    if (needed < 0) {
        log_.write("AUDIO", "cannot convert clip \"" + clip->name() + "\" to the output format (" + SDL_GetError() + ")");
        return nullptr;
    }
    auto entry = std::make_unique<Prepared>();
    entry->clip = clip;
    std::size_t inBytes = clip->sampleCount() * sizeof(float);
    // SDL_ConvertAudio works in place, so the buffer needs room for len_mult times the input, not
    // just for the samples copied in.
    entry->bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(entry->bytes.data(), clip->samples().data(), inBytes);
    std::size_t outBytes = inBytes;
    if (needed == 1) {
        cvt.buf = entry->bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log_.write("AUDIO", "cannot convert clip \"" + clip->name() + "\" (" + SDL_GetError() + ")");
            return nullptr;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Keeps whole frames only: 16-bit stereo has 16 / 8 * 2 = 4 bytes a frame, so 4098 bytes would
    // become 4096.
    std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channels_);
    outBytes -= outBytes % frameBytes;
    entry->bytes.resize(outBytes);
    entry->bytes.shrink_to_fit();
    if (outBytes == 0) return nullptr;
    // The chunk points into bytes without copying, so the resizing and shrinking must be over by
    // now; a later reallocation would leave it pointing at freed memory.
    entry->chunk = Mix_QuickLoad_RAW(entry->bytes.data(), static_cast<Uint32>(outBytes));
    if (!entry->chunk) {
        log_.write("AUDIO", "cannot load clip \"" + clip->name() + "\" (" + Mix_GetError() + ")");
        return nullptr;
    }
    prepared_.push_back(std::move(entry));
    return prepared_.back().get();
}

// A finished sound leaves its serial in place, so its voice stays owned until the channel is
// reused. If voice {3, 7} ends and play() puts serial 8 on channel 3, the old voice cannot touch
// the new sound.
bool AudioDevice::owns(AudioVoice v) const {
    return live_ && v.serial != 0 && v.channel >= 0 && v.channel < kMixChannels &&
           channelState_[static_cast<std::size_t>(v.channel)].serial == v.serial;
}

int AudioDevice::freeChannel() const {
    // Mix_Playing counts paused channels too, so a paused sound keeps its channel.
    for (int ch = 0; ch < kMixChannels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return -1;
}

AudioVoice AudioDevice::play(const AudioClipPtr& clip, bool loop, float volume) {
    const Prepared* p = prepareEntry(clip);
    if (!p) return {};
    int ch = freeChannel();
    if (ch < 0) {
        if (!warnedBusy_) log_.write("AUDIO", "every mixer channel is busy; a sound was left out");
        warnedBusy_ = true;
        return {};
    }
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, p->chunk, loop ? -1 : 0) < 0) {
        log_.write("AUDIO", "cannot play clip \"" + clip->name() + "\" (" + Mix_GetError() + ")");
        return {};
    }
    // A sound started during pauseAll() is held at once, but its own paused flag stays false, so
    // resumeAll() lets it go.
    if (allPaused_) Mix_Pause(ch);
    std::uint32_t serial = nextSerial_++;
    // Serial 0 means no voice, so the counter skips it when it wraps around.
    if (nextSerial_ == 0) nextSerial_ = 1;
    channelState_[static_cast<std::size_t>(ch)] = Channel{serial, false};
    return AudioVoice{ch, serial};
}

void AudioDevice::stop(AudioVoice v) {
    if (!owns(v)) return;
    Mix_HaltChannel(v.channel);
    channelState_[static_cast<std::size_t>(v.channel)] = Channel{};
}

void AudioDevice::pause(AudioVoice v) {
    if (!owns(v)) return;
    Mix_Pause(v.channel);
    channelState_[static_cast<std::size_t>(v.channel)].paused = true;
}

void AudioDevice::resume(AudioVoice v) {
    if (!owns(v)) return;
    channelState_[static_cast<std::size_t>(v.channel)].paused = false;
    if (!allPaused_) Mix_Resume(v.channel);
}

void AudioDevice::setVolume(AudioVoice v, float volume) {
    if (owns(v)) Mix_Volume(v.channel, mixVolume(volume));
}

bool AudioDevice::isVoicePlaying(AudioVoice v) const {
    return owns(v) && Mix_Playing(v.channel) && !Mix_Paused(v.channel);
}

bool AudioDevice::isVoicePaused(AudioVoice v) const { return owns(v) && Mix_Paused(v.channel); }

void AudioDevice::pauseAll() {
    if (!live_ || allPaused_) return;
    allPaused_ = true;
    Mix_Pause(-1);
}

void AudioDevice::resumeAll() {
    if (!live_ || !allPaused_) return;
    allPaused_ = false;
    // Goes channel by channel, as Mix_Resume(-1) would also release sounds paused on their own.
    for (int ch = 0; ch < kMixChannels; ++ch)
        if (!channelState_[static_cast<std::size_t>(ch)].paused) Mix_Resume(ch);
}

} // namespace rr
