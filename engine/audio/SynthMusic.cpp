// The music loop: melody, bass and drums on a grid of eighth notes. Every note ends inside the loop
// and the first starts from silence, so the loop repeats without a click.

#include <array>

#include "engine/audio/SynthClips.h"
#include "engine/audio/SynthTone.h"

namespace rr::synth {

namespace {

constexpr double kEighth = 0.25;  // seconds at 120 beats per minute
constexpr int kBars = 4;
constexpr int kStepsPerBar = 8;

// MIDI notes of the lead, one per eighth; 0 is a rest. The chords run C, Am, F, G.
constexpr std::array<int, kBars * kStepsPerBar> kLead{
    76, 79, 84, 79, 76, 72, 74, 76,  //
    72, 76, 81, 76, 72, 0,  71, 72,  //
    69, 72, 77, 72, 81, 79, 77, 76,  //
    74, 79, 83, 79, 74, 76, 77, 0,   //
};
constexpr std::array<int, kBars> kBassRoot{48, 45, 41, 43};

} // namespace

void buildMusic(std::vector<float>& out, int rate) {
    Random random(0x5eed0077u);
    for (int step = 0; step < kBars * kStepsPerBar; ++step) {
        double t = step * kEighth;
        int bar = step / kStepsPerBar;
        if (int lead = kLead[static_cast<std::size_t>(step)]; lead != 0)
            addNote(out, rate, {.start = t, .length = kEighth * 0.9, .hz = noteHz(lead), .wave = Wave::Square,
                                .gain = 0.16f, .duty = 0.25f, .attack = 0.004, .release = 0.04, .decay = 1.5});
        // Bass: root and octave in turn.
        int bass = kBassRoot[static_cast<std::size_t>(bar)] + (step % 2 == 1 ? 12 : 0);
        addNote(out, rate, {.start = t, .length = kEighth * 0.95, .hz = noteHz(bass), .wave = Wave::Triangle, .gain = 0.4f,
                            .attack = 0.004, .release = 0.03});
        // Drums: a kick on beats 1 and 3, a hat on every off-beat.
        if (step % 4 == 0)
            addNote(out, rate, {.start = t, .length = 0.14, .hz = 130, .hzEnd = 45, .gain = 0.5f, .attack = 0.002,
                                .release = 0.04, .decay = 10});
        if (step % 2 == 1)
            addNoise(out, rate, {.start = t, .length = 0.035, .cutoffHz = 9000, .gain = 0.12f, .attack = 0.001,
                                 .release = 0.02}, random);
    }
}

} // namespace rr::synth
