#pragma once
// A sound player on a scene object. Whether it is playing follows game time (the engine clock), so
// it behaves the same muted, headless and with sound: a one-shot clip stops playing once its length
// has passed, a looping one plays until stopped, a pause holds the position. With an open
// AudioDevice among the engine's services the clip is also heard.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace rr {

class AudioSource : public Component {
public:
    AudioSource() = default;
    /// A source of this clip at a volume of 0..1 (default 1), looping or not (default not).
    explicit AudioSource(AudioClipPtr clip, float volume = 1.0f, bool loop = false);

    /// Changes the clip; a sound that is playing or paused stops.
    void setClip(AudioClipPtr clip);
    /// The clip, or null.
    const AudioClip* clip() const { return clip_.get(); }
    /// Volume 0..1 (clamped), applied at once to a sound that is playing.
    void setVolume(float volume);
    /// Volume 0..1 (default 1).
    float volume() const { return volume_; }
    /// Whether play() repeats the clip until stopped; takes effect at the next play().
    void setLoop(bool loop) { loop_ = loop; }
    /// Whether the next play() loops (default false).
    bool loop() const { return loop_; }

    /// Plays the clip from its start, restarting it when it is already playing. A source that is
    /// disabled, inactive or has no clip plays nothing (and the log says so).
    void play();
    /// Holds the position; does nothing unless playing.
    void pause();
    /// Goes on from the held position; does nothing unless paused.
    void unPause();
    /// Stops and goes back to the start.
    void stop();

    /// The clip is sounding: played and neither finished, paused nor stopped.
    bool isPlaying() const;
    /// Paused by pause() and not yet unpaused or stopped.
    bool isPaused() const { return state_ == State::Paused; }
    /// Seconds into the clip (0 when stopped or finished; wraps around for a loop).
    double position() const;
    /// The mixer voice behind the sound; invalid when muted or not playing.
    AudioVoice voice() const { return voice_; }

    /// A disabled or deactivated source stops (so does one whose object is destroyed).
    void onDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    AudioDevice* device() const;
    double elapsed() const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playingLoop_ = false;  // loop_ as it was at play()
    State state_ = State::Stopped;
    double startTime_ = 0.0;    // game time at which the clip's start would have played
    double heldElapsed_ = 0.0;  // seconds played when paused
    AudioVoice voice_;
};

} // namespace rr
