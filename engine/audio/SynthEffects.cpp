// The short effects. Every sound fits its buffer (its length comes from the clip table in Synth.cpp)
// and fades to silence before the end.

#include <cstdint>

#include "engine/audio/SynthClips.h"
#include "engine/audio/SynthTone.h"

namespace rr::synth {

namespace {

// Seconds in the buffer, so notes follow the clip table: 5292 samples at 44100 Hz are 0.12 s. The
// rate must not be 0; synthesizeClip() has already checked its range.
double lengthOf(const std::vector<float>& out, int rate) { return static_cast<double>(out.size()) / rate; }

// A fixed seed per sound keeps its noise the same on every build.
Random noiseFor(std::uint64_t sound) { return Random(0x5eed0000u + sound); }

} // namespace

// One tone falls from 900 to 220 Hz across the whole buffer; the 2 ms attack and 30 ms release fit
// well within its 0.12 s.
void buildPop(std::vector<float>& out, int rate) {
    double len = lengthOf(out, rate);
    addNote(out, rate, {.length = len, .hz = 900, .hzEnd = 220, .gain = 0.8f, .attack = 0.002, .release = 0.03, .decay = 18});
}

// The pitch rises from 280 to 780 Hz over the full length, the opposite direction to the pop.
void buildJump(std::vector<float>& out, int rate) {
    double len = lengthOf(out, rate);
    addNote(out, rate, {.length = len, .hz = 280, .hzEnd = 780, .wave = Wave::Square, .gain = 0.35f, .duty = 0.5f,
                        .attack = 0.004, .release = 0.06, .decay = 4});
}

void buildFail(std::vector<float>& out, int rate) {
    // Three falling notes, the last one sagging.
    const int notes[] = {67, 63, 60};
    // Notes start at 0, 0.2 and 0.4 s and last 0.19 s, leaving a 10 ms gap before the next one.
    for (int i = 0; i < 3; ++i)
        addNote(out, rate, {.start = 0.2 * i, .length = 0.19, .hz = noteHz(notes[i]), .wave = Wave::Square,
                            .gain = 0.3f, .duty = 0.5f, .attack = 0.005, .release = 0.04});
    double len = lengthOf(out, rate);
    // A fourth, lower note slides down over what remains: 0.3 s of the 0.9 s clip. The clip must
    // stay longer than 0.6 s, or this length is no longer positive.
    addNote(out, rate, {.start = 0.6, .length = len - 0.6, .hz = noteHz(55), .hzEnd = noteHz(48), .wave = Wave::Square,
                        .gain = 0.3f, .duty = 0.5f, .attack = 0.005, .release = 0.12, .decay = 2});
}

// Noise whose cutoff drops from 6000 to 300 Hz fills the clip, over a low tone that ends at 0.4 s
// and leaves the last 0.3 s to the noise. Their gains sum to 2.0, so this mix relies on the peak
// limit in synthesizeClip().
void buildCrash(std::vector<float>& out, int rate) {
    Random random = noiseFor(4);
    double len = lengthOf(out, rate);
    addNoise(out, rate, {.length = len, .cutoffHz = 6000, .cutoffEndHz = 300, .gain = 1.2f, .attack = 0.001,
                         .release = 0.1, .decay = 5}, random);
    addNote(out, rate, {.length = 0.4, .hz = 140, .hzEnd = 35, .gain = 0.8f, .attack = 0.002, .release = 0.1, .decay = 6});
}

void buildSuccess(std::vector<float>& out, int rate) {
    // A rising arpeggio that lands on a held chord.
    const int arpeggio[] = {72, 76, 79};
    // Each note lasts 0.12 s but the next starts after 0.11 s, so neighbours overlap by 10 ms; the
    // last ends at 0.34 s, just after the chord enters at 0.33 s.
    for (int i = 0; i < 3; ++i)
        addNote(out, rate, {.start = 0.11 * i, .length = 0.12, .hz = noteHz(arpeggio[i]), .wave = Wave::Square,
                            .gain = 0.28f, .duty = 0.25f, .attack = 0.004, .release = 0.03});
    double len = lengthOf(out, rate);
    const int chord[] = {72, 76, 79, 84};
    // The chord repeats the arpeggio's notes and adds 84 on top, the only one with a square wave,
    // at a slightly lower gain. All four share the start and the remaining 0.87 s, so they end
    // together.
    for (int n : chord)
        addNote(out, rate, {.start = 0.33, .length = len - 0.33, .hz = noteHz(n), .wave = n == 84 ? Wave::Square : Wave::Triangle,
                            .gain = n == 84 ? 0.2f : 0.22f, .duty = 0.25f, .attack = 0.006, .release = 0.3, .decay = 1.5});
}

// A short note, a 10 ms gap, then a note that glides upward for the remaining 0.37 s. Neither sets
// an attack, so the default of the note settings applies.
void buildStart(std::vector<float>& out, int rate) {
    addNote(out, rate, {.length = 0.12, .hz = noteHz(67), .wave = Wave::Square, .gain = 0.3f, .duty = 0.25f, .release = 0.03});
    double len = lengthOf(out, rate);
    addNote(out, rate, {.start = 0.13, .length = len - 0.13, .hz = noteHz(72), .hzEnd = noteHz(79), .wave = Wave::Square,
                        .gain = 0.3f, .duty = 0.25f, .release = 0.12, .decay = 2});
}

void buildGem(std::vector<float>& out, int rate) {
    // Two bell-like partials, the second a little later and higher.
    double len = lengthOf(out, rate);
    addNote(out, rate, {.length = len, .hz = noteHz(91), .gain = 0.45f, .attack = 0.002, .release = 0.05, .decay = 9});
    addNote(out, rate, {.start = 0.07, .length = len - 0.07, .hz = noteHz(96), .gain = 0.45f, .attack = 0.002,
                        .release = 0.05, .decay = 8});
    // A quiet partial on top of the second note, starting with it. The factor 2.01 puts it just
    // above the exact octave, and its higher decay value sets it apart from the note below.
    addNote(out, rate, {.start = 0.07, .length = len - 0.07, .hz = noteHz(96) * 2.01, .gain = 0.1f, .attack = 0.002,
                        .release = 0.05, .decay = 14});
}

// The clip is only 0.04 s long, so attack and release are cut to 1 and 10 ms; longer ones would
// take up most of the sound.
void buildTick(std::vector<float>& out, int rate) {
    double len = lengthOf(out, rate);
    addNote(out, rate, {.length = len, .hz = 1800, .wave = Wave::Square, .gain = 0.3f, .duty = 0.5f, .attack = 0.001,
                        .release = 0.01, .decay = 60});
}

// Noise cutoff and tone both sweep upward over the same 0.6 s. The noise swells in over 0.15 s and
// fades over 0.25 s, leaving 0.2 s between the two ramps.
void buildBoost(std::vector<float>& out, int rate) {
    Random random = noiseFor(9);
    double len = lengthOf(out, rate);
    addNoise(out, rate, {.length = len, .cutoffHz = 300, .cutoffEndHz = 5000, .gain = 1.0f, .attack = 0.15, .release = 0.25},
             random);
    addNote(out, rate, {.length = len, .hz = 180, .hzEnd = 900, .wave = Wave::Saw, .gain = 0.15f, .attack = 0.1,
                        .release = 0.2});
}

// The counterpart of buildBoost: cutoff and pitch both fall, and the attacks are much shorter, so
// the sound starts at once instead of swelling.
void buildSlow(std::vector<float>& out, int rate) {
    Random random = noiseFor(10);
    double len = lengthOf(out, rate);
    addNoise(out, rate, {.length = len, .cutoffHz = 3000, .cutoffEndHz = 250, .gain = 0.8f, .attack = 0.02, .release = 0.25},
             random);
    addNote(out, rate, {.length = len, .hz = 600, .hzEnd = 120, .wave = Wave::Saw, .gain = 0.22f, .attack = 0.01,
                        .release = 0.2});
}

void buildClick(std::vector<float>& out, int rate) {
    Random random = noiseFor(11);
    double len = lengthOf(out, rate);
    addNote(out, rate, {.length = len, .hz = 1300, .gain = 0.6f, .attack = 0.001, .release = 0.01, .decay = 70});
    // The noise burst covers only the first 12 ms of the 50 ms clip; its attack and release
    // together take 6.5 ms, so they fit inside it.
    addNoise(out, rate, {.length = 0.012, .cutoffHz = 8000, .gain = 0.25f, .attack = 0.0005, .release = 0.006}, random);
}

void buildPurchase(std::vector<float>& out, int rate) {
    // A quick chime run, like coins.
    const int run[] = {84, 88, 91, 96};
    double len = lengthOf(out, rate);
    // Starts are 60 ms apart, yet every note runs to the end of the clip: lengths are 0.5, 0.44,
    // 0.38 and 0.32 s. All four overlap from 0.18 s on, with gains that sum to 1.4 before the peak
    // limit.
    for (int i = 0; i < 4; ++i)
        addNote(out, rate, {.start = 0.06 * i, .length = len - 0.06 * i, .hz = noteHz(run[i]), .gain = 0.35f,
                            .attack = 0.002, .release = 0.05, .decay = 9});
}

// Two notes back to back: the second starts at 0.1 s, exactly where the first ends, and takes the
// remaining 0.2 s.
void buildEquip(std::vector<float>& out, int rate) {
    double len = lengthOf(out, rate);
    addNote(out, rate, {.length = 0.1, .hz = noteHz(72), .wave = Wave::Square, .gain = 0.28f, .duty = 0.25f, .release = 0.03});
    addNote(out, rate, {.start = 0.1, .length = len - 0.1, .hz = noteHz(79), .wave = Wave::Square, .gain = 0.28f,
                        .duty = 0.25f, .release = 0.08, .decay = 5});
}

void buildPraise(std::vector<float>& out, int rate) {
    // A bright upward flourish for a jump over an obstacle.
    const int notes[] = {79, 83, 86, 91};
    double len = lengthOf(out, rate);
    for (int i = 0; i < 4; ++i) {
        double start = 0.06 * i;
        // The first three notes last 0.07 s and overlap the next by 10 ms. The last starts at 0.18
        // s and takes the remaining 0.27 s, with a longer release and a decay of its own, so the
        // run ends on a ringing note.
        double length = i == 3 ? len - start : 0.07;
        addNote(out, rate, {.start = start, .length = length, .hz = noteHz(notes[i]), .wave = Wave::Triangle,
                            .gain = 0.45f, .attack = 0.003, .release = i == 3 ? 0.12 : 0.02, .decay = i == 3 ? 4.0 : 0.0});
    }
}

} // namespace rr::synth
