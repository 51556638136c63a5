#pragma once
// Circular waves that the renderer moves on the GPU: a mesh drawn with a material whose waves are
// on has every vertex raised to the waves' height at its (x, z), in the mesh's own units, and each
// triangle shaded flat from its moved corners. waveHeightAt is the same rule on the CPU.

#include "engine/base/Math.h"

namespace rr {

struct Waves {
    bool on = false;
    float height = 0.5f;     ///< amplitude, mesh units
    float frequency = 0.5f;  ///< cycles per second
    float length = 0.75f;    ///< distance between crests, mesh units (0: every point in phase)
    Vec3 origin{};           ///< centre of the rings, mesh units
    double time = 0;         ///< seconds; the owner advances it
};

/// Height at (x, z) at time t: height * sin(fmod(d, length) / length * 2 pi + frequency * t * 2 pi),
/// d the distance from (x, 0, z) to the origin, in single precision.
float waveHeightAt(const Waves& waves, float x, float z, double t);

/// The time term frequency * t * 2 pi as the CPU rule rounds it, brought into [0, 2 pi) so the
/// GPU's sine gets a small argument.
float waveTimePhase(const Waves& waves, double t);

} // namespace rr
