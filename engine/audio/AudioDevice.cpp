#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace rr {

namespace {

// One device at a time holds the sound output, so two devices never share it and confuse the
// voices of both.
bool gMixerHeld = false;

constexpr int kChunkFrames = 1024;

int mixVolumeOf(float volume) {
    float v = std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(v * VoiceMixer::kMaxVolume + 0.5f);
}

// SDL's audio lock for the scope, so the audio thread never mixes while the channels change.
class AudioLock {
public:
    explicit AudioLock(std::uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~AudioLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    std::uint32_t device_;
};

} // namespace

AudioDevice::AudioDevice(Log& log) : log_(log) {}

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    device->mixer_.mix(stream, static_cast<std::size_t>(std::max(bytes, 0)), device->format_, device->silence_);
}

bool AudioDevice::open() {
    close();
    if (gMixerHeld) {
        log_.write("AUDIO", "another audio device already holds the mixer; running muted");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.write("AUDIO", std::string("no sound output (") + SDL_GetError() + "); running muted");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kChunkFrames;
    want.callback = &AudioDevice::fill;
    want.userdata = this;
    output_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (output_ == 0) {
        log_.write("AUDIO", std::string("no sound output (") + SDL_GetError() + "); running muted");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (have.freq <= 0 || have.channels == 0) {
        log_.write("AUDIO", "sound output reports no format; running muted");
        SDL_CloseAudioDevice(output_);
        output_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    format_ = have.format;
    silence_ = have.silence;
    mixer_.haltAll();
    live_ = true;
    holdingMixer_ = gMixerHeld = true;
    channelState_ = {};
    SDL_PauseAudioDevice(output_, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    log_.write("AUDIO", "sound output " + std::string(driver ? driver : "?") + " at " + std::to_string(rate_) + " Hz, " +
                            std::to_string(channels_) + " channels");
    return true;
}

void AudioDevice::openMuted() { close(); }

void AudioDevice::close() {
    if (live_) {
        // Closing waits for the audio thread, so no sound reads the prepared bytes after this.
        SDL_CloseAudioDevice(output_);
        output_ = 0;
        mixer_.haltAll();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    prepared_.clear();
    if (holdingMixer_) gMixerHeld = false;
    holdingMixer_ = false;
    live_ = false;
    allPaused_ = false;
    rate_ = channels_ = 0;
    format_ = 0;
    silence_ = 0;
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
    std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channels_);
    outBytes -= outBytes % frameBytes;
    entry->bytes.resize(outBytes);
    entry->bytes.shrink_to_fit();
    if (outBytes == 0) return nullptr;
    prepared_.push_back(std::move(entry));
    return prepared_.back().get();
}

bool AudioDevice::owns(AudioVoice v) const {
    return live_ && v.serial != 0 && v.channel >= 0 && v.channel < kMixChannels &&
           channelState_[static_cast<std::size_t>(v.channel)].serial == v.serial;
}

int AudioDevice::freeChannel() const {
    // A paused sound keeps its channel.
    AudioLock lock(output_);
    for (int ch = 0; ch < kMixChannels; ++ch)
        if (!mixer_.playing(ch)) return ch;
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
    {
        AudioLock lock(output_);
        mixer_.play(ch, p->bytes.data(), p->bytes.size(), loop, mixVolumeOf(volume));
        if (allPaused_) mixer_.pause(ch);
    }
    std::uint32_t serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    channelState_[static_cast<std::size_t>(ch)] = Channel{serial, false};
    return AudioVoice{ch, serial};
}

void AudioDevice::stop(AudioVoice v) {
    if (!owns(v)) return;
    AudioLock lock(output_);
    mixer_.halt(v.channel);
    channelState_[static_cast<std::size_t>(v.channel)] = Channel{};
}

void AudioDevice::pause(AudioVoice v) {
    if (!owns(v)) return;
    AudioLock lock(output_);
    mixer_.pause(v.channel);
    channelState_[static_cast<std::size_t>(v.channel)].paused = true;
}

void AudioDevice::resume(AudioVoice v) {
    if (!owns(v)) return;
    channelState_[static_cast<std::size_t>(v.channel)].paused = false;
    AudioLock lock(output_);
    if (!allPaused_) mixer_.resume(v.channel);
}

void AudioDevice::setVolume(AudioVoice v, float volume) {
    if (!owns(v)) return;
    AudioLock lock(output_);
    mixer_.setVolume(v.channel, mixVolumeOf(volume));
}

int AudioDevice::mixVolume(AudioVoice v) const {
    if (!owns(v)) return -1;
    AudioLock lock(output_);
    return mixer_.volume(v.channel);
}

bool AudioDevice::isVoicePlaying(AudioVoice v) const {
    if (!owns(v)) return false;
    AudioLock lock(output_);
    return mixer_.playing(v.channel) && !mixer_.paused(v.channel);
}

bool AudioDevice::isVoicePaused(AudioVoice v) const {
    if (!owns(v)) return false;
    AudioLock lock(output_);
    return mixer_.paused(v.channel);
}

void AudioDevice::pauseAll() {
    if (!live_ || allPaused_) return;
    allPaused_ = true;
    AudioLock lock(output_);
    for (int ch = 0; ch < kMixChannels; ++ch) mixer_.pause(ch);
}

void AudioDevice::resumeAll() {
    if (!live_ || !allPaused_) return;
    allPaused_ = false;
    AudioLock lock(output_);
    for (int ch = 0; ch < kMixChannels; ++ch)
        if (!channelState_[static_cast<std::size_t>(ch)].paused) mixer_.resume(ch);
}

} // namespace rr
