/*
 * Blends colours and converts between RGB and HSV, with hue as a fraction of a full turn split
 * into six sectors.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace rr {

Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color hsvToRgb(float h, float s, float v) {
    if (!std::isfinite(h)) h = 0;
    h -= std::floor(h);
    if (h >= 1.0f) h = 0; // a tiny negative h rounds up to 1
    s = clamp01(s);
    v = clamp01(v);

    // For h = 0.5, h6 is 3 and f is 0; with s = v = 1 that gives {0, 1, 1}, cyan.
    float h6 = h * 6.0f;
    int sector = static_cast<int>(h6);
    float f = h6 - static_cast<float>(sector);
    float p = v * (1 - s);
    float q = v * (1 - s * f);
    float t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

void rgbToHsv(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float delta = mx - mn;
    v = mx;
    s = mx > 0 ? delta / mx : 0;
    // Written as a negation so that a NaN delta also stops here, before the divisions.
    if (!(delta > 0)) {
        h = 0;
        return;
    }
    float hue;
    if (mx == c.r)
        hue = (c.g - c.b) / delta;
    else if (mx == c.g)
        hue = (c.b - c.r) / delta + 2;
    else
        hue = (c.r - c.g) / delta + 4;
    hue /= 6;
    // Red with some blue comes out negative: {1, 0, 0.5} gives -0.083, which wraps to 0.917.
    if (hue < 0) hue += 1;
    h = hue >= 1 ? 0 : hue;
}

} // namespace rr
