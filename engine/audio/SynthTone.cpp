/*
 * Adds enveloped oscillator notes and filtered noise to a buffer of float samples. addNote and
 * addNoise turn seconds into a span of samples, then multiply a raw signal by its envelope and
 * gain and add the result to what the buffer holds. They don't resize the buffer, so it needs its
 * full length first, for instance from silence(). Sums may pass 1.0 until limitPeak scales the
 * finished mix.
 */
#include "engine/audio/SynthTone.h"

#include <algorithm>
#include <cmath>

namespace rr::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Span {
    long first = 0;  // first sample index
    long count = 0;  // samples of the sound, whether or not they fit the buffer
};

Span spanOf(double start, double length, int rate) {
    Span s;
    s.first = std::lround(start * rate);
    s.count = std::max(0L, std::lround(length * rate));
    return s;
}

// Level at t seconds into a sound of the given length: 0 at both ends, so sounds start and stop without clicks.
double envelope(double t, double length, double attack, double release, double decay) {
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    double d = decay > 0 ? std::exp(-decay * t) : 1.0;
    return a * r * d;
}

// Moves by equal ratios, not equal steps: from 130 to 45, halfway is about 76.5. An end of 0 keeps
// the start value.
double glide(double from, double to, double fraction) {
    if (to <= 0 || from <= 0) return from;
    return from * std::pow(to / from, fraction);
}

double wave(Wave w, double phase, double duty) {
    switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: return phase < duty ? 1.0 : -1.0;
    case Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Saw: return 2.0 * phase - 1.0;
    }
    return 0.0;
}

} // namespace

double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

std::vector<float> silence(double seconds, int sampleRate) {
    long n = std::max(0L, std::lround(seconds * sampleRate));
    return std::vector<float>(static_cast<std::size_t>(n), 0.0f);
}

void addNote(std::vector<float>& out, int rate, const Note& n) {
    Span s = spanOf(n.start, n.length, rate);
    double phase = 0.0;
    for (long i = 0; i < s.count; ++i) {
        double t = static_cast<double>(i) / rate;
        // Dividing by count - 1 puts the last sample exactly on hzEnd; a single sample would
        // divide by zero.
        double hz = glide(n.hz, n.hzEnd, s.count > 1 ? static_cast<double>(i) / (s.count - 1) : 0.0);
        long at = s.first + i;
        if (at >= 0 && at < static_cast<long>(out.size())) {
            double v = wave(n.wave, phase, n.duty) * envelope(t, n.length, n.attack, n.release, n.decay);
            out[static_cast<std::size_t>(at)] += static_cast<float>(v * n.gain);
        }
        // Advances for samples outside the buffer too, so a clipped note stays in step. The wrap
        // keeps phase in 0..1, as wave() expects.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
}

void addNoise(std::vector<float>& out, int rate, const Noise& n, Random& random) {
    Span s = spanOf(n.start, n.length, rate);
    double y = 0.0;
    for (long i = 0; i < s.count; ++i) {
        double t = static_cast<double>(i) / rate;
        double cutoff = glide(n.cutoffHz, n.cutoffEndHz, s.count > 1 ? static_cast<double>(i) / (s.count - 1) : 0.0);
        double k = 1.0 - std::exp(-kTwoPi * cutoff / rate);
        // Drawn before the bounds test, so clipping does not shift the random sequence for later
        // sounds.
        y += k * (random.range(-1.0f, 1.0f) - y);
        long at = s.first + i;
        if (at >= 0 && at < static_cast<long>(out.size()))
            out[static_cast<std::size_t>(at)] +=
                static_cast<float>(y * n.gain * envelope(t, n.length, n.attack, n.release, n.decay));
    }
}

void limitPeak(std::vector<float>& out, float maxPeak) {
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Quiet buffers are not raised.
    if (peak <= maxPeak || peak <= 0.0f) return;
    float scale = maxPeak / peak;
    for (float& v : out) v *= scale;
}

} // namespace rr::synth
