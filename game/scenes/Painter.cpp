/*
 * Implements the painter's pixel work and its shape shorthands. Each shorthand wraps a signed
 * distance function and a bounding box and passes them to fill or fillShaded, which turn distance
 * into edge coverage and call blend per pixel. The box only limits which pixels are visited, so it
 * must enclose the shape or the shape is cut off. clear bypasses all this and writes the bytes
 * directly.
 */
#include "game/scenes/Painter.h"

#include <cstdint>

namespace rr::art {

float sdPolygon(Vec2 p, std::span<const Vec2> v) {
    // Too few points enclose nothing; the huge distance makes fill paint no pixel.
    if (v.size() < 3) return 1e9f;
    float d = dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float len2 = dot(e, e);
        // Repeated points give an edge of length 0, which is treated as a single point instead of
        // dividing by 0.
        const float h = len2 > 0 ? std::clamp(dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec2 b = w - e * h;
        d = std::min(d, dot(b, b));
        // Crossing test for the inside flag (even-odd).
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Comparing with >= at one end and < at the other counts a corner lying exactly on the
        // pixel's row once, not twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    // d holds squared distances throughout, so one square root at the end is enough.
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

void Painter::clear(Color c) {
    const auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            std::uint8_t* px = image_.pixel(x, y);
            px[0] = q(c.r), px[1] = q(c.g), px[2] = q(c.b), px[3] = q(c.a);
        }
    ++image_.version;
}

void Painter::blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    const float sa = std::clamp(c.a, 0.0f, 1.0f);
    if (sa <= 0) return;
    std::uint8_t* px = image_.pixel(x, y);
    const float da = static_cast<float>(px[3]) / 255.0f;
    // Alpha 0.5 over alpha 0.5 gives 0.75. Colours are weighted by their share of that: white over
    // black then becomes 0.5 / 0.75 = 0.667, stored as 170.
    const float oa = sa + da * (1 - sa);
    const auto mix = [&](float s, std::uint8_t d) {
        const float v = oa > 0 ? (s * sa + static_cast<float>(d) / 255.0f * da * (1 - sa)) / oa : 0.0f;
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    px[0] = mix(c.r, px[0]);
    px[1] = mix(c.g, px[1]);
    px[2] = mix(c.b, px[2]);
    px[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

void Painter::circle(Vec2 c, float r, Color color) {
    fill([=](Vec2 p) { return sdCircle(p, c, r); }, color, c.x - r, c.y - r, c.x + r, c.y + r);
}

void Painter::ring(Vec2 c, float r, float w, Color color) {
    // The stroke reaches only w / 2 beyond r, so this box leaves some room to spare.
    const float e = r + w;
    fill([=](Vec2 p) { return sdRing(p, c, r, w); }, color, c.x - e, c.y - e, c.x + e, c.y + e);
}

void Painter::roundRect(float x0, float y0, float x1, float y1, float r, Color color) {
    fill([=](Vec2 p) { return sdRoundRect(p, x0, y0, x1, y1, r); }, color, x0, y0, x1, y1);
}

void Painter::roundRectGradient(float x0, float y0, float x1, float y1, float r, Color top, Color bottom) {
    // The divisor is at least 1, so a rectangle of no height cannot divide by 0.
    fillShaded([=](Vec2 p) { return sdRoundRect(p, x0, y0, x1, y1, r); },
               [=](Vec2 p) { return lerp(top, bottom, (p.y - y0) / std::max(y1 - y0, 1.0f)); }, x0, y0, x1, y1);
}

void Painter::line(Vec2 a, Vec2 b, float w, Color color) {
    fill([=](Vec2 p) { return sdSegment(p, a, b, w); }, color, std::min(a.x, b.x) - w, std::min(a.y, b.y) - w,
         std::max(a.x, b.x) + w, std::max(a.y, b.y) + w);
}

void Painter::polygon(std::initializer_list<Vec2> points, Color color) {
    polygon(std::span<const Vec2>(points.begin(), points.size()), color);
}

void Painter::polygon(std::span<const Vec2> points, Color color) {
    if (points.empty()) return;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vec2 q : points) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // The lambda holds a view of the points, not a copy; that is enough because fill finishes
    // before this call returns.
    fill([points](Vec2 p) { return sdPolygon(p, points); }, color, x0, y0, x1, y1);
}

} // namespace rr::art
