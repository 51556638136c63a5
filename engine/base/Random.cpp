/*
 * Keeps 128 bits of state that reseed fills and nextU32 advances. The integer and float ranges
 * both draw through below, which may take several raw values for one result. Replaying a sequence
 * therefore needs the same calls with the same bounds in the same order.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 31, since a shift by 32 is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

void Random::reseed(uint64_t seed) {
    uint64_t sm = seed;
    uint64_t a = splitmix64(sm);
    uint64_t b = splitmix64(sm);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1; // the all-zero state never leaves zero
}

uint32_t Random::nextU32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// For n = 10 the threshold is 6: values 0 to 5 are redrawn, and the 4294967290 left divide evenly
// by 10.
uint32_t Random::below(uint32_t n) {
    // Reject the lowest (2^32 mod n) values so every remainder is equally likely.
    uint32_t threshold = (0u - n) % n;
    for (;;) {
        uint32_t r = nextU32();
        if (r >= threshold) return r % n;
    }
}

int Random::range(int lo, int hi) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(static_cast<int64_t>(lo) + below(span));
}

float Random::range(float lo, float hi) {
    return floatAtStep(lo, hi, below(kFloatSteps + 1));
}

float Random::floatAtStep(float lo, float hi, uint32_t step) {
    if (step >= kFloatSteps) return hi;
    if (step == 0) return lo;
    double t = static_cast<double>(step) / kFloatSteps;
    float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    // Rounding to float may land just outside the ends; min and max also allow lo above hi.
    if (std::isfinite(v)) v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    return v;
}

} // namespace rr
