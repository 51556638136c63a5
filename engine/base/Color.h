#pragma once
// RGBA colours with float components (not clamped, so values above 1 pass through as given)
// and the HSV conversions.

namespace rr {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
inline Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
inline Color operator*(float s, Color x) { return x * s; }
/// Component-wise product, for tinting.
inline Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
inline Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
inline bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

/// a + (b - a) * t on all four components, t clamped to 0..1.
Color lerp(Color a, Color b, float t);

/// Hexcone HSV to RGB with alpha 1: h = 0 red, 1/3 green, 2/3 blue; h wraps around,
/// s and v are clamped to 0..1.
Color hsvToRgb(float h, float s, float v);
/// The inverse of hsvToRgb: h in [0, 1), 0 for greys; alpha is ignored.
void rgbToHsv(Color c, float& h, float& s, float& v);

} // namespace rr
