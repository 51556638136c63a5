// Draws the game's desktop icon: a square tower in evening sky over the sea, a ramp winding up
// its face and the red car on it. Usage: rampart_icon [--maskable] OUT.png [SIZE]
// --maskable draws the picture within the middle 80 % and lets sky and sea run on to the edges,
// for launchers that cut icons to a circle or another shape.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/Image.h"
#include "engine/render/PngFile.h"

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void put(rr::Image& image, int x, int y, Rgb c, float alpha = 1.0f) {
    std::uint8_t* p = image.pixel(x, y);
    auto channel = [&](int i, float v) {
        const float old = p[i] / 255.0f;
        p[i] = static_cast<std::uint8_t>(std::lround(255.0f * (old + (v - old) * alpha)));
    };
    channel(0, c.r);
    channel(1, c.g);
    channel(2, c.b);
    p[3] = 255;
}

/// The colour of one point of the icon, in units of the icon's side (0..1, y down).
Rgb shade(float u, float v) {
    const Rgb skyTop{0.20f, 0.35f, 0.75f}, skyLow{0.98f, 0.70f, 0.45f};
    const Rgb sea{0.10f, 0.45f, 0.75f}, tower{0.93f, 0.92f, 0.96f}, towerSide{0.72f, 0.72f, 0.82f};
    const Rgb ramp{0.98f, 0.62f, 0.18f}, car{0.88f, 0.12f, 0.12f};
    // Sky and sea hold their edge colours beyond the square (the maskable icon's margin).
    Rgb c = v < 0.78f ? mix(skyTop, skyLow, std::max(v, 0.0f) / 0.78f)
                      : mix(sea, Rgb{0.05f, 0.25f, 0.5f}, std::min(v - 0.78f, 0.22f) / 0.22f);
    // The tower: a front face and a shaded side face.
    const bool front = u > 0.30f && u < 0.62f && v > 0.12f && v < 0.84f;
    const bool side = u >= 0.62f && u < 0.74f && v > 0.12f + (u - 0.62f) * 0.5f && v < 0.84f - (u - 0.62f) * 0.5f;
    if (front) c = tower;
    if (side) c = towerSide;
    // The ramp: diagonal bands climbing the front face, one per floor.
    if (front) {
        const float band = std::fmod(v + (u - 0.30f) * 0.45f, 0.18f);
        if (band < 0.035f) c = ramp;
    }
    // The car: a round body on the second band.
    const float du = u - 0.47f, dv = v - 0.415f;
    if (du * du + dv * dv < 0.0036f) c = car;
    return c;
}

} // namespace

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    if (maskable) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: rampart_icon [--maskable] OUT.png [SIZE]\n");
        return 2;
    }
    int size = 256;
    if (argc > 2) {
        const std::string s = argv[2];
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
        if (ec != std::errc{} || p != s.data() + s.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "rampart_icon: SIZE must be 16 to 1024, got \"%s\"\n", argv[2]);
            return 2;
        }
    }
    // A launcher's mask keeps at least the circle of 80 % of the side around the centre.
    const float scale = maskable ? 1.0f / 0.8f : 1.0f;
    const auto at = [&](float t) { return (t - 0.5f) * scale + 0.5f; };
    rr::Image icon(size, size);
    constexpr int kSamples = 4;  // per axis, for smooth edges
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgb c = shade(at((x + (sx + 0.5f) / kSamples) / size), at((y + (sy + 0.5f) / kSamples) / size));
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            constexpr float n = kSamples * kSamples;
            put(icon, x, y, {sum.r / n, sum.g / n, sum.b / n});
        }
    std::string error;
    if (!rr::writePng(icon, argv[1], error)) {
        std::fprintf(stderr, "rampart_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
