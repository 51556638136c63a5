#pragma once
// Colour gradient over 0..1, as trails use: RGB from colour keys, alpha from alpha keys.
// Keys live in fixed arrays, so setting and evaluating never touch the heap.

#include <array>
#include <span>

#include "engine/base/Color.h"

namespace rr {

struct ColorKey {
    Color color; // alpha unused
    float time = 0;
};

struct AlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    /// Replaces the keys. Only the first kMaxKeys of each kind are kept; times are clamped to
    /// 0..1 and the keys sorted by time (keys of equal time keep their order).
    void setKeys(std::span<const ColorKey> colorKeys, std::span<const AlphaKey> alphaKeys);

    /// The colour at t (clamped to 0..1): before the first key the first key's value, after the
    /// last the last's, linear between neighbouring keys. No colour keys: white; no alpha keys: 1.
    Color evaluate(float t) const;

    std::span<const ColorKey> colorKeys() const { return {colorKeys_.data(), static_cast<std::size_t>(colorCount_)}; }
    std::span<const AlphaKey> alphaKeys() const { return {alphaKeys_.data(), static_cast<std::size_t>(alphaCount_)}; }

private:
    std::array<ColorKey, kMaxKeys> colorKeys_{};
    std::array<AlphaKey, kMaxKeys> alphaKeys_{};
    int colorCount_ = 0;
    int alphaCount_ = 0;
};

} // namespace rr
