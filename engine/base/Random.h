#pragma once
// The game's random source: xoshiro128** seeded through splitmix64, so one seed gives the same
// draws on every machine and library version.

#include <cstdint>

namespace rr {

class Random {
public:
    /// Number of steps a float draw is cut into; step kFloatSteps lands exactly on the upper end.
    static constexpr uint32_t kFloatSteps = 1u << 24;

    explicit Random(uint64_t seed = 1) { reseed(seed); }

    /// Restarts the sequence of this seed.
    void reseed(uint64_t seed);

    /// Integer in [lo, hi), uniform; lo when hi <= lo.
    int range(int lo, int hi);
    /// Float in [lo, hi], both ends included.
    float range(float lo, float hi);
    /// Float in [0, 1], both ends included.
    float unit() { return range(0.0f, 1.0f); }
    uint32_t nextU32();

    /// The float draw for a given step 0..kFloatSteps: lo at 0, hi at kFloatSteps.
    static float floatAtStep(float lo, float hi, uint32_t step);

private:
    uint32_t below(uint32_t n); // uniform in [0, n), n > 0

    uint32_t s_[4] = {};
};

} // namespace rr
