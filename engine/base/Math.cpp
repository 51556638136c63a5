/*
 * Implements the larger rotation and matrix routines. Matrices act on column vectors, so in a * b
 * the transform b applies first. Directions become rotations through lookRotation and fromBasis,
 * and lookAt turns that result into a view matrix. Degenerate input mostly falls back to an
 * identity or zero value instead of dividing by zero.
 */
#include "engine/base/Math.h"

namespace rr {

namespace {

double wrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the extra turn below to become
    // 270.
    double d = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (d < 0) d += 360.0;
    return d;
}

float toFloatDegrees(double degrees) {
    float f = static_cast<float>(degrees);
    // A double just under 360 can round up to 360.0f, which would leave the half-open range
    // 0..360.
    return f >= 360.0f ? 0.0f : f;
}

// Quaternion of the rotation matrix with columns x, y, z (orthonormal).
Quat fromBasis(Vec3 x, Vec3 y, Vec3 z) {
    float trace = x.x + y.y + z.z;
    Quat q;
    // Each branch computes one component as s / 4 and divides the others by s. Choosing by the
    // trace or the largest diagonal entry keeps s well away from zero. A half turn about x has
    // diagonal 1, -1, -1 and trace -1, so the second branch gets s = 4 and the quaternion (1, 0,
    // 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return normalized(q);
}

} // namespace

Vec3 toEuler(Quat qf) {
    Quat qn = normalized(qf);
    double x = qn.x, y = qn.y, z = qn.z, w = qn.w;
    // Rotation matrix entries; R = Ry(b) * Rx(a) * Rz(c).
    double m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z), m02 = 2 * (x * z + w * y);
    double m12 = 2 * (y * z - w * x);
    double m20 = 2 * (x * z - w * y), m21 = 2 * (y * z + w * x), m22 = 1 - 2 * (x * x + y * y);

    // The third column of R is (sin b cos a, -sin a, cos b cos a), which gives b directly and then
    // a. The square root is never negative, so a lies in -90..90 before wrapping.
    double b = std::atan2(m02, m22);
    double a = std::atan2(-m12, std::sqrt(m02 * m02 + m22 * m22));
    // z comes from Ry(b)^T * R = Rx(a) * Rz(c), whose first row is (cos c, -sin c, 0) whatever a is,
    // so it stays consistent with b even at x = +-90.
    double cb = std::cos(b), sb = std::sin(b);
    double c = std::atan2(sb * m21 - cb * m01, cb * m00 - sb * m20);

    return {toFloatDegrees(wrapDegrees(a)), toFloatDegrees(wrapDegrees(b)),
            toFloatDegrees(wrapDegrees(c))};
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near d = 1 the sine used as divisor approaches zero, and rounding can push d above 1, where
    // acos gives NaN. A normalized linear blend is close enough for such small angles.
    if (d > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return normalized(q);
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = normalized(forward);
    if (z == Vec3{}) return Quat{};
    Vec3 x = normalized(cross(up, z));
    if (x == Vec3{}) {
        // up is parallel to forward: any perpendicular will do.
        x = normalized(cross(std::fabs(z.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, z));
    }
    // z and x are perpendicular unit vectors, so y already has unit length; the order z, x gives
    // +y in this basis.
    Vec3 y = cross(z, x);
    return fromBasis(x, y, z);
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Mat4 trs(Vec3 position, Quat rotation, Vec3 scaleBy) {
    Vec3 cx = rotate(rotation, {1, 0, 0}) * scaleBy.x;
    Vec3 cy = rotate(rotation, {0, 1, 0}) * scaleBy.y;
    Vec3 cz = rotate(rotation, {0, 0, 1}) * scaleBy.z;
    Mat4 r;
    // The columns are the images of the three axes plus the position; the bottom row keeps its
    // identity values.
    const Vec3 cols[4] = {cx, cy, cz, position};
    for (int c = 0; c < 4; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    return r;
}

Mat4 inverseTrs(Vec3 position, Quat rotation, Vec3 scaleBy) {
    // S^-1 * R^-1 * T^-1: rows of the rotation divided by the scale.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    Quat ri = inverse(rotation);
    Vec3 rx = rotate(ri, {1, 0, 0}), ry = rotate(ri, {0, 1, 0}), rz = rotate(ri, {0, 0, 1});
    // Columns of R^-1 are rx, ry, rz; row i of S^-1 R^-1 is row i of R^-1 over scale i.
    const float sInv[3] = {inv(scaleBy.x), inv(scaleBy.y), inv(scaleBy.z)};
    const Vec3 cols[3] = {rx, ry, rz};
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x * sInv[0];
        r.at(1, c) = cols[c].y * sInv[1];
        r.at(2, c) = cols[c].z * sInv[2];
    }
    // The inverse must send position to the origin, so its translation is the finished 3x3 part
    // applied to -position.
    Vec3 t = transformVector(r, -position);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 affineInverse(const Mat4& a) {
    double m[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = a.at(r, c);
    // These cofactors of the first row serve both the determinant and the first column of the
    // inverse.
    double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // Written as a negated comparison so that a NaN determinant also returns the identity.
    if (!(std::fabs(det) > 1e-30)) return Mat4{};
    double id = 1.0 / det;
    double inv[3][3] = {
        {c00 * id, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * id, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * id},
        {c01 * id, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * id, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * id},
        {c02 * id, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * id, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * id},
    };
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        double t = 0;
        for (int c = 0; c < 3; ++c) {
            r.at(row, c) = static_cast<float>(inv[row][c]);
            // The translation is summed from the unrounded double inverse, which loses less than
            // using the floats already stored.
            t -= inv[row][c] * a.at(c, 3);
        }
        r.at(row, 3) = static_cast<float>(t);
    }
    return r;
}

Vec3 transformPoint(const Mat4& a, Vec3 p) {
    return {a.at(0, 0) * p.x + a.at(0, 1) * p.y + a.at(0, 2) * p.z + a.at(0, 3),
            a.at(1, 0) * p.x + a.at(1, 1) * p.y + a.at(1, 2) * p.z + a.at(1, 3),
            a.at(2, 0) * p.x + a.at(2, 1) * p.y + a.at(2, 2) * p.z + a.at(2, 3)};
}

Vec3 transformVector(const Mat4& a, Vec3 v) {
    return {a.at(0, 0) * v.x + a.at(0, 1) * v.y + a.at(0, 2) * v.z,
            a.at(1, 0) * v.x + a.at(1, 1) * v.y + a.at(1, 2) * v.z,
            a.at(2, 0) * v.x + a.at(2, 1) * v.y + a.at(2, 2) * v.z};
}

Vec3 projectPoint(const Mat4& a, Vec3 p) {
    Vec3 r = transformPoint(a, p);
    float w = a.at(3, 0) * p.x + a.at(3, 1) * p.y + a.at(3, 2) * p.z + a.at(3, 3);
    // Points with w = 0 have no finite projection and come back undivided.
    return w != 0.0f ? r / w : r;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(deg2rad(fovYDegrees) * 0.5f);
    float depth = farPlane - nearPlane;
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 these entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
    // / 3 = 1.
    r.at(2, 2) = (farPlane + nearPlane) / depth;
    r.at(2, 3) = -2.0f * farPlane * nearPlane / depth;
    // This copies view-space z into w for the later divide; the identity's 1 in the corner must be
    // cleared too.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Quat q = lookRotation(target - eye, up);
    Vec3 x = rotate(q, {1, 0, 0}), y = rotate(q, {0, 1, 0}), z = rotate(q, {0, 0, 1});
    Mat4 r;
    // Using the camera axes as rows gives the transpose of its rotation, which is the inverse; the
    // last column then moves eye to the origin.
    const Vec3 rows[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = rows[i].x;
        r.at(i, 1) = rows[i].y;
        r.at(i, 2) = rows[i].z;
        r.at(i, 3) = -dot(rows[i], eye);
    }
    return r;
}

} // namespace rr
