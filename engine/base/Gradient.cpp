#include "engine/base/Gradient.h"

#include <algorithm>

#include "engine/base/Math.h"

namespace rr {

namespace {

// Copies at most kMaxKeys keys, clamps their times and sorts them stably by time.
template <class Key>
int storeKeys(std::span<const Key> in, std::array<Key, Gradient::kMaxKeys>& out) {
    int n = static_cast<int>(std::min<std::size_t>(in.size(), Gradient::kMaxKeys));
    for (int i = 0; i < n; ++i) {
        out[i] = in[i];
        out[i].time = clamp01(out[i].time);
    }
    // Insertion sort: stable and allocation-free for eight keys.
    for (int i = 1; i < n; ++i) {
        Key k = out[i];
        int j = i - 1;
        for (; j >= 0 && out[j].time > k.time; --j) out[j + 1] = out[j];
        out[j + 1] = k;
    }
    return n;
}

// Index i of the first key with time >= t (1..n-1) and the fraction between keys i-1 and i;
// i = 0 before the first key, i = n after the last.
template <class Key>
int locate(const std::array<Key, Gradient::kMaxKeys>& keys, int n, float t, float& f) {
    f = 0;
    if (t <= keys[0].time) return 0;
    for (int i = 1; i < n; ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return i;
        }
    }
    return n;
}

} // namespace

void Gradient::setKeys(std::span<const ColorKey> colorKeys, std::span<const AlphaKey> alphaKeys) {
    colorCount_ = storeKeys(colorKeys, colorKeys_);
    alphaCount_ = storeKeys(alphaKeys, alphaKeys_);
}

Color Gradient::evaluate(float t) const {
    t = clamp01(t);
    Color out{1, 1, 1, 1};
    if (colorCount_ > 0) {
        float f;
        int i = locate(colorKeys_, colorCount_, t, f);
        Color c = i == 0              ? colorKeys_[0].color
                  : i == colorCount_ ? colorKeys_[colorCount_ - 1].color
                                     : lerp(colorKeys_[i - 1].color, colorKeys_[i].color, f);
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
    }
    if (alphaCount_ > 0) {
        float f;
        int i = locate(alphaKeys_, alphaCount_, t, f);
        out.a = i == 0             ? alphaKeys_[0].alpha
                : i == alphaCount_ ? alphaKeys_[alphaCount_ - 1].alpha
                                   : lerpf(alphaKeys_[i - 1].alpha, alphaKeys_[i].alpha, f);
    }
    return out;
}

} // namespace rr
