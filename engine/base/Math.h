#pragma once
// Vectors, quaternions and 4x4 matrices in the world's convention: y up, left-handed.
// Rotations use the standard formulas, so a positive angle turns clockwise when seen looking
// along its axis. Euler angles (x, y, z) are degrees applied about z first, then x, then y.

#include <cmath>

namespace rr {

inline constexpr float kPi = 3.14159265358979323846f;

inline constexpr float deg2rad(float degrees) { return degrees * (kPi / 180.0f); }
inline constexpr float rad2deg(float radians) { return radians * (180.0f / kPi); }

/// Clamps to 0..1; NaN gives 0.
inline float clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

/// a + (b - a) * t with t clamped to 0..1.
inline float lerpf(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

/// Moves current towards target by at most maxDelta, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
    float diff = target - current;
    if (std::fabs(diff) <= maxDelta) return target;
    return current + std::copysign(maxDelta, diff);
}

struct Vec2 {
    float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return a * s; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product.
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float lengthSquared(Vec3 a) { return dot(a, a); }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }
/// Unit vector along a; the zero vector for a (nearly) zero vector.
inline Vec3 normalized(Vec3 a) {
    float len = length(a);
    return len > 1e-12f ? a / len : Vec3{};
}
/// a + (b - a) * t with t clamped to 0..1.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
/// Moves current towards target by at most maxDistance, never past it.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 diff = target - current;
    float len = length(diff);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + diff * (maxDistance / len);
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

/// Rotates v by the unit quaternion q.
inline Vec3 rotate(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}
inline Vec3 operator*(Quat q, Vec3 v) { return rotate(q, v); }

inline Quat normalized(Quat q) {
    float len = std::sqrt(dot(q, q));
    if (!(len > 1e-12f)) return Quat{};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}
/// The opposite rotation; the identity for a zero quaternion.
inline Quat inverse(Quat q) {
    float n = dot(q, q);
    if (!(n > 1e-24f)) return Quat{};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

/// Rotation by degrees about axis (need not be unit length); the identity for a zero axis.
inline Quat fromAxisAngle(Vec3 axis, float degrees) {
    Vec3 n = normalized(axis);
    if (n == Vec3{}) return Quat{};
    float half = deg2rad(degrees) * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

/// Euler angles in degrees, applied about z, then x, then y.
inline Quat fromEuler(Vec3 degrees) {
    Quat qx = fromAxisAngle({1, 0, 0}, degrees.x);
    Quat qy = fromAxisAngle({0, 1, 0}, degrees.y);
    Quat qz = fromAxisAngle({0, 0, 1}, degrees.z);
    return qy * qx * qz;
}

/// The Euler angles of q (each in 0..360) such that fromEuler gives the same rotation back.
/// At x = +-90 only y - z (or y + z) is fixed; the split is chosen by rounding.
Vec3 toEuler(Quat q);

/// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);

/// Rotation whose +z points along forward and whose +y lies as close to up as possible;
/// the identity for a zero forward.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

/// Column-major 4x4 matrix: element (row r, column c) is m[c * 4 + r]. Default is the identity.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4{}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);

/// Translation * rotation * scale: scales first, then rotates, then moves to position.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
/// Inverse of trs(position, rotation, scale). Zero scale components give zero rows.
Mat4 inverseTrs(Vec3 position, Quat rotation, Vec3 scale);
/// Inverse of any affine matrix (bottom row 0 0 0 1); the identity when it has no inverse.
Mat4 affineInverse(const Mat4& a);

/// Applies rotation, scale and translation (w = 1, no perspective divide).
Vec3 transformPoint(const Mat4& a, Vec3 p);
/// Applies rotation and scale only (w = 0).
Vec3 transformVector(const Mat4& a, Vec3 v);
/// Full multiply with w = 1 followed by the divide by w, for projection matrices.
Vec3 projectPoint(const Mat4& a, Vec3 p);

/// Projection from view space (camera looking along +z, y up) to clip space with depth
/// -1 at near and +1 at far. fovY in degrees, aspect = width / height.
Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
/// View matrix: eye goes to the origin, target onto the +z axis, up stays up.
Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});

} // namespace rr
