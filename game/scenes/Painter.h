#pragma once
// Draws the game's flat vector art (icons, panels, sprites) into rr::Image pictures. Shapes are
// signed distance functions in pixels (negative inside), so edges come out anti-aliased with one
// sample per pixel. Painting blends over what is there (straight alpha).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/Image.h"
#include "engine/base/Math.h"

namespace rr::art {

// ---- shapes: signed distance in pixels, negative inside -------------------------------------

inline float sdCircle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }

/// Rectangle from (x0, y0) to (x1, y1) with corner radius r.
inline float sdRoundRect(Vec2 p, float x0, float y0, float x1, float y1, float r) {
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    r = std::min(r, std::min(hx, hy));
    const float qx = std::fabs(p.x - (x0 + hx)) - hx + r, qy = std::fabs(p.y - (y0 + hy)) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// A line from a to b drawn with round ends, width w.
inline float sdSegment(Vec2 p, Vec2 a, Vec2 b, float w) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return length(pa - ba * h) - w * 0.5f;
}

/// A closed polygon (any winding, may be concave).
float sdPolygon(Vec2 p, std::span<const Vec2> points);

inline float sdRing(Vec2 p, Vec2 c, float r, float width) { return std::fabs(length(p - c) - r) - width * 0.5f; }

/// The part of the plane on the left of the directed line a -> b (y down: "left" as drawn).
inline float sdHalfPlane(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len = length(d);
    if (len <= 0) return 0;
    return (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
}

inline float opUnion(float a, float b) { return std::min(a, b); }
inline float opIntersect(float a, float b) { return std::max(a, b); }
inline float opSubtract(float a, float b) { return std::max(a, -b); }

// ---- painting ---------------------------------------------------------------------------------

class Painter {
public:
    explicit Painter(Image& image) : image_(image) {}

    Image& image() { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }

    /// Every pixel set to c (no blending).
    void clear(Color c);

    /// Paints where sd(p) < 0 with colour c, over the pixel box [x0, x1) x [y0, y1) (clipped).
    template <class Sdf>
    void fill(Sdf&& sd, Color c, float x0, float y0, float x1, float y1) {
        fillShaded(std::forward<Sdf>(sd), [c](Vec2) { return c; }, x0, y0, x1, y1);
    }
    template <class Sdf>
    void fill(Sdf&& sd, Color c) {
        fill(std::forward<Sdf>(sd), c, 0, 0, static_cast<float>(width()), static_cast<float>(height()));
    }

    /// Like fill, with a colour that depends on the pixel position.
    template <class Sdf, class Shade>
    void fillShaded(Sdf&& sd, Shade&& shade, float x0, float y0, float x1, float y1) {
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int ix1 = std::min(width(), static_cast<int>(std::ceil(x1)) + 1);
        const int iy1 = std::min(height(), static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float cover = std::clamp(0.5f - sd(p), 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = shade(p);
                c.a *= cover;
                blend(x, y, c);
            }
    }

    // Shorthands for the common shapes.
    void circle(Vec2 c, float r, Color color);
    void ring(Vec2 c, float r, float width, Color color);
    void roundRect(float x0, float y0, float x1, float y1, float r, Color color);
    void line(Vec2 a, Vec2 b, float width, Color color);
    void polygon(std::initializer_list<Vec2> points, Color color);
    void polygon(std::span<const Vec2> points, Color color);
    /// A rounded rectangle whose colour runs from top to bottom.
    void roundRectGradient(float x0, float y0, float x1, float y1, float r, Color top, Color bottom);

    /// Blends one pixel over the picture.
    void blend(int x, int y, Color c);

private:
    Image& image_;
};

/// Colour from 0xRRGGBB with alpha a.
constexpr Color hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

/// The colour with its alpha replaced.
constexpr Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

} // namespace rr::art
