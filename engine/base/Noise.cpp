/*
 * Computes two-dimensional gradient noise mapped to 0..1. Each coordinate is split into a lattice
 * cell and an offset, the four surrounding corners contribute a gradient dot product, and faded
 * weights blend them. The result depends only on the inputs and repeats every 256 units along each
 * axis.
 */
#include "engine/base/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {

namespace {

// A fixed shuffle of 0..255.
constexpr uint8_t kPerm[256] = {
     57, 241, 172, 188, 208, 189,  40,  83, 248,  65, 181,  85, 201, 129, 102,  99,
    222, 169,  50, 141, 227, 200, 202,  67,  38, 124, 158,  17, 178, 249,  32, 233,
     18,  74,  92, 131,  47, 174,   3,  81,  16, 111, 197, 185,  49,  23, 221, 149,
    153, 136, 216,  42, 135, 204,  58, 231,  48,  62,  12,  60, 255,  77, 171, 234,
    247, 133, 195,  51,  10,  87, 223, 220,  79, 180, 182, 217, 132, 105, 154, 198,
    145,  90, 104,  31,  84, 164,  53, 120, 109,  20, 114, 199, 155,  68,  98, 253,
     96, 123, 213,  56, 251, 254, 215, 250, 137, 167,  36,  71, 237, 244, 118,   1,
     22, 106, 142,   6, 138,  35,  89, 191, 243,  69,  52, 168,  70, 203, 212, 218,
     19,  30, 159, 173, 117, 144,  26, 187, 112,  54, 152,  34, 150, 229, 240,  25,
    147, 235,   9, 226, 134,  46, 224,  76, 232, 176, 219, 207,  39, 225,  59,   5,
     14, 151, 184,  86, 125, 238,  66, 160,  93,  82,  13, 162, 252,  11, 121, 170,
      7, 161,  78,  41,  88,   0, 242, 186,  97, 146, 122, 183,  37, 148,  64, 126,
    190, 100, 163, 206,  95, 128, 193,  43, 113,  15, 127,  94, 165,  33,  29, 115,
     21, 239,  27,  44, 245, 205,  55, 108,  63, 246, 156, 196,  75, 107, 177, 192,
      2, 210,  91, 110,  28, 101, 209,  61,   4,  73, 116, 228, 230, 103, 214, 157,
    175, 179, 130, 166, 194, 143,  45, 119, 236, 140,  24,  80,  72, 211,   8, 139,
};

// Eight gradient directions of length sqrt 2, which puts the raw noise in -1..1.
constexpr float kS = 1.41421356f;
constexpr float kGradX[8] = {1, -1, 1, -1, kS, -kS, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, kS, -kS};

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without visible creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float corner(int ix, int iy, float dx, float dy) {
    // The masks wrap a neighbour index of 256 back to 0, which keeps lookups inside the table and
    // makes the pattern repeat. The low three bits select one of the eight gradients.
    int h = kPerm[(kPerm[ix & 255] + iy) & 255] & 7;
    return kGradX[h] * dx + kGradY[h] * dy;
}

// Lattice cell (0..255) and the offset inside it.
bool split(float v, int& cell, float& frac) {
    if (!std::isfinite(v)) return false;
    // Floor rounds towards minus infinity, so -3.25 gives -4 with offset 0.75, and the cell
    // becomes 252.
    double f = std::floor(static_cast<double>(v));
    frac = static_cast<float>(static_cast<double>(v) - f);
    // A whole number this small keeps its place in the lattice in its low eight bits (two's
    // complement wraps negatives the same way as the remainder below).
    if (std::fabs(f) < 0x1p62) {
        cell = static_cast<int>(static_cast<std::int64_t>(f) & 255);
        return true;
    }
    // Beyond that bound the cast to a 64-bit integer could overflow, so the remainder is taken in
    // floating point.
    double wrapped = std::fmod(f, 256.0);
    if (wrapped < 0) wrapped += 256.0;
    cell = static_cast<int>(wrapped);
    return true;
}

} // namespace

float perlinNoise(float x, float y) {
    int ix, iy;
    float fx, fy;
    // NaN or infinite coordinates give the midpoint of the output range.
    if (!split(x, ix, fx) || !split(y, iy, fy)) return 0.5f;
    float u = fade(fx), v = fade(fy);
    // Each corner receives the offset from itself to the point, hence the -1 on the far sides. At
    // whole coordinates the near offset is zero, so the result is exactly 0.5.
    float n00 = corner(ix, iy, fx, fy);
    float n10 = corner(ix + 1, iy, fx - 1, fy);
    float n01 = corner(ix, iy + 1, fx, fy - 1);
    float n11 = corner(ix + 1, iy + 1, fx - 1, fy - 1);
    float nx0 = n00 + (n10 - n00) * u;
    float nx1 = n01 + (n11 - n01) * u;
    float n = nx0 + (nx1 - nx0) * v;
    // The clamp catches rounding that would carry the value slightly outside 0..1.
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

} // namespace rr
