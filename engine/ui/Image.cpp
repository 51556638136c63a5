#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr::ui {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

// Quad for the part [t0, t1] x [s0, s1] (fractions of the rectangle) with matching texture part.
void partQuad(const UiDrawContext& ctx, UiDrawList& out, const UiRect& r, float t0, float t1, float s0, float s1,
              Color c, const rr::Image* tex) {
    const UiRect part{lerpf(r.x0, r.x1, t0), lerpf(r.y0, r.y1, s0), lerpf(r.x0, r.x1, t1), lerpf(r.y0, r.y1, s1)};
    ctx.quad(out, part, t0, s0, t1, s1, c, tex);
}

// The vertical offset (relative to the centre, y down) at which a ray of angle theta crosses
// the column at horizontal offset dx; angles run clockwise from straight up.
float rayY(float dx, float theta) {
    const float s = std::sin(theta), c = std::cos(theta);
    if (std::fabs(s) < 1e-6f) return c > 0 ? -1e30f : 1e30f;
    return -dx * c / s;
}

// Adds the part of the column at dx covered by the angular interval [a0, a1] within one half
// (right: 0..pi, left: pi..2pi). dx and the ray heights are in the rectangle's own proportions:
// -1..1 across, -1..1 top to bottom.
void radialColumn(const UiDrawContext& ctx, UiDrawList& out, const UiRect& r, float t0, float t1, float dx,
                  float a0, float a1, Color c, const rr::Image* tex) {
    const bool right = dx >= 0;
    const float lo = right ? 0.0f : std::numbers::pi_v<float>, hi = lo + std::numbers::pi_v<float>;
    a0 = std::max(a0, lo);
    a1 = std::min(a1, hi);
    if (a1 <= a0) return;
    // On the right half y grows with the angle, on the left it falls.
    const float y0 = rayY(dx, right ? a0 : a1), y1 = rayY(dx, right ? a1 : a0);
    const float s0 = std::clamp(0.5f + y0 * 0.5f, 0.0f, 1.0f), s1 = std::clamp(0.5f + y1 * 0.5f, 0.0f, 1.0f);
    if (s1 > s0) partQuad(ctx, out, r, t0, t1, s0, s1, c, tex);
}

} // namespace

void Image::appendQuads(const UiDrawContext& ctx, UiDrawList& out) {
    const UiRect& r = ctx.frame.local;
    const Color c = finalColor(color, ctx.frame);
    const float fill = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
    const int origin = static_cast<int>(fillOrigin);
    switch (fillMethod) {
    case FillMethod::None:
        ctx.quad(out, r, 0, 0, 1, 1, c, sprite);
        return;
    case FillMethod::Horizontal:
        if (fill <= 0) return;
        if (origin == 1)
            partQuad(ctx, out, r, 1 - fill, 1, 0, 1, c, sprite);
        else
            partQuad(ctx, out, r, 0, fill, 0, 1, c, sprite);
        return;
    case FillMethod::Vertical:
        if (fill <= 0) return;
        if (origin == 1)
            partQuad(ctx, out, r, 0, 1, 1 - fill, 1, c, sprite);
        else
            partQuad(ctx, out, r, 0, 1, 0, fill, c, sprite);
        return;
    case FillMethod::Radial360: {
        if (fill <= 0) return;
        if (fill >= 1) {
            ctx.quad(out, r, 0, 0, 1, 1, c, sprite);
            return;
        }
        // The filled sector as angle intervals in [0, 2pi), clockwise from straight up.
        const float start = static_cast<float>(origin & 3) * (kTwoPi / 4);
        const float sweep = fill * kTwoPi;
        float from = fillClockwise ? start : start - sweep;
        from = std::fmod(from + 2 * kTwoPi, kTwoPi);
        float spans[2][2];
        int nSpans = 0;
        if (from + sweep <= kTwoPi) {
            spans[nSpans][0] = from, spans[nSpans++][1] = from + sweep;
        } else {
            spans[nSpans][0] = from, spans[nSpans++][1] = kTwoPi;
            spans[nSpans][0] = 0, spans[nSpans++][1] = from + sweep - kTwoPi;
        }
        // Angles are measured in the rectangle's own proportions, so the sweep meets its corners.
        for (int col = 0; col < kRadialColumns; ++col) {
            const float t0 = static_cast<float>(col) / kRadialColumns, t1 = static_cast<float>(col + 1) / kRadialColumns;
            const float mid = (t0 + t1) * 0.5f;
            const float dx = (mid - 0.5f) * 2;
            for (int s = 0; s < nSpans; ++s) radialColumn(ctx, out, r, t0, t1, dx, spans[s][0], spans[s][1], c, sprite);
        }
        return;
    }
    }
}

void RawImage::appendQuads(const UiDrawContext& ctx, UiDrawList& out) {
    ctx.quad(out, ctx.frame.local, uvRect.x0, uvRect.y0, uvRect.x1, uvRect.y1, finalColor(color, ctx.frame), texture);
}

} // namespace rr::ui

