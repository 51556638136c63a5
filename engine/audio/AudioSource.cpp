/*
 * Keeps a stopped, playing or paused state on the engine clock and mirrors each change to a mixer
 * voice when a device is open. While playing, the elapsed time is the clock minus startTime_;
 * while paused it is frozen in heldElapsed_. Nothing is read back from the mixer, so the reported
 * position does not depend on the sound output.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace rr {

namespace {
// Game time is a sum of frame times; a clip counts as finished this close to its end.
constexpr double kEndSlack = 1e-9;
}

AudioSource::AudioSource(AudioClipPtr clip, float volume, bool loop)
    : clip_(std::move(clip)), volume_(std::clamp(volume, 0.0f, 1.0f)), loop_(loop) {}

AudioDevice* AudioSource::device() const {
    AudioDevice* d = engine().service<AudioDevice>();
    return d && !d->muted() ? d : nullptr;
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (state_ != State::Stopped) stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* d = device()) d->setVolume(voice_, volume_);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        engine().log().write("AUDIO", "cannot play a disabled audio source on \"" + object().name() + "\"");
        return;
    }
    if (!clip_ || clip_->sampleCount() == 0) {
        engine().log().write("AUDIO", "audio source on \"" + object().name() + "\" has no clip to play");
        return;
    }
    // Releases the old voice first; overwriting its handle would leave that sound running out of
    // reach.
    stop();
    state_ = State::Playing;
    playingLoop_ = loop_;
    startTime_ = engine().time();
    if (AudioDevice* d = device()) voice_ = d->play(clip_, playingLoop_, volume_);
}

void AudioSource::pause() {
    // A finished one-shot keeps the Playing state but fails this test, so it cannot be paused.
    if (!isPlaying()) return;
    // Must be read before the state changes, since elapsed() returns heldElapsed_ once paused.
    heldElapsed_ = elapsed();
    state_ = State::Paused;
    if (AudioDevice* d = device()) d->pause(voice_);
}

void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Moves the start so the pause does not count: held at 2 s and resumed at time 10, the start
    // becomes 8 and elapsed() is again 2.
    startTime_ = engine().time() - heldElapsed_;
    if (AudioDevice* d = device()) d->resume(voice_);
}

void AudioSource::stop() {
    if (AudioDevice* d = device()) d->stop(voice_);
    voice_ = {};
    state_ = State::Stopped;
    heldElapsed_ = 0.0;
}

double AudioSource::elapsed() const {
    if (state_ == State::Paused) return heldElapsed_;
    if (state_ == State::Stopped) return 0.0;
    return std::max(0.0, engine().time() - startTime_);
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing || !clip_) return false;
    return playingLoop_ || elapsed() + kEndSlack < clip_->duration();
}

double AudioSource::position() const {
    if (state_ == State::Stopped || !clip_) return 0.0;
    double d = clip_->duration();
    double e = elapsed();
    // The length is above zero here, because play() refuses empty clips and setClip() stops the
    // source first.
    if (playingLoop_) return std::fmod(e, d);
    return e + kEndSlack < d ? e : 0.0;
}

void AudioSource::onDisable() { stop(); }

} // namespace rr
