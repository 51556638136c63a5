#pragma once
// Building blocks of the synthesized sounds: enveloped oscillator notes and filtered noise bursts,
// mixed into a mono buffer of samples.

#include <vector>

#include "engine/base/Random.h"

namespace rr::synth {

enum class Wave { Sine, Square, Triangle, Saw };

struct Note {
    double start = 0.0;     ///< seconds into the clip
    double length = 0.1;    ///< seconds, attack and release included
    double hz = 440.0;      ///< pitch at the start
    double hzEnd = 0.0;     ///< pitch at the end, reached by an exponential glide; 0: no glide
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float duty = 0.5f;      ///< square waves: high part of each period, 0..1
    double attack = 0.005;  ///< seconds from silence to full level
    double release = 0.02;  ///< seconds from full level to silence at the end
    double decay = 0.0;     ///< exponential fall per second after the start (0: held)
};

struct Noise {
    double start = 0.0;        ///< seconds into the clip
    double length = 0.1;       ///< seconds
    double cutoffHz = 4000.0;  ///< low-pass cutoff at the start
    double cutoffEndHz = 0.0;  ///< low-pass cutoff at the end (exponential glide); 0: fixed
    float gain = 0.5f;
    double attack = 0.002;     ///< seconds
    double release = 0.02;     ///< seconds
    double decay = 0.0;        ///< exponential fall per second
};

/// MIDI note number to frequency in Hz (69 is A4, 440 Hz).
double noteHz(int midiNote);

/// Buffer of silence for a clip of this many seconds at the sample rate (Hz).
std::vector<float> silence(double seconds, int sampleRate);

/// Mixes the note into the buffer; samples that fall outside it are left out.
void addNote(std::vector<float>& out, int sampleRate, const Note& note);

/// Mixes low-passed white noise into the buffer, drawn from the random source.
void addNoise(std::vector<float>& out, int sampleRate, const Noise& noise, Random& random);

/// Scales the buffer down so its largest absolute sample is at most maxPeak (default 0.9).
void limitPeak(std::vector<float>& out, float maxPeak = 0.9f);

} // namespace rr::synth
