/*
 * Evaluates ring-shaped sine waves around an origin, and separately the time part of their phase
 * reduced to one turn. Both functions form the time term with the same single-precision product,
 * so their rounding agrees.
 */
#include "engine/render/Waves.h"

#include <cmath>

namespace rr {

namespace {
// Single precision on purpose: the waves are defined with these constants.
constexpr float kPiF = 3.1415927f;
constexpr float kTwoPiF = 6.2831855f;
} // namespace

float waveTimePhase(const Waves& waves, double t) {
    const float time = static_cast<float>(t);
    const float phase = waves.frequency * (time * kPiF * 2);
    const double reduced = std::fmod(static_cast<double>(phase), static_cast<double>(kTwoPiF));
    // fmod keeps the sign of its input, so a negative phase gains a turn.
    return static_cast<float>(reduced < 0 ? reduced + kTwoPiF : reduced);
}

float waveHeightAt(const Waves& waves, float x, float z, double t) {
    const float dx = x - waves.origin.x, dz = z - waves.origin.z, dy = waves.origin.y;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float phase = waves.length != 0 ? std::fmod(d, waves.length) / waves.length : 0.0f;
    const float time = static_cast<float>(t);
    return waves.height * std::sin(phase * kTwoPiF + waves.frequency * (time * kPiF * 2));
}

} // namespace rr
