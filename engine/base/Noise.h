#pragma once
// Two-dimensional gradient noise for terrain and other scenery.

namespace rr {

/// Perlin gradient noise in 0..1: smooth and continuous, the same for the same point on every
/// run, exactly 0.5 at integer lattice points. The pattern repeats every 256 units; coordinates
/// too large to have a fraction, NaN and infinities give 0.5.
float perlinNoise(float x, float y);

} // namespace rr
