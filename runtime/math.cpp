/*
 * Implements the quaternion operations that need more than simple arithmetic: a rotation from a
 * look direction, Euler angles and spherical interpolation. The first two pass through a 3x3
 * matrix, and input that would divide by zero or leave an angle undefined gets its own branch.
 */
#include "platform/math.h"

namespace ka {
namespace {

struct Mat3 {
    float m[3][3];
};

// Holds for unit quaternions only, which is why EulerAngles normalises first.
Mat3 ToMatrix(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

Quaternion FromMatrix(const Mat3& r) {
    const auto& m = r.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // Each branch divides by four times one component, picked so that it is not near zero.
    // Identity has trace 3, so s = 4 and w = 1. A half turn about X has trace -1 and takes the
    // second branch: s = 4 and x = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return q.Normalized();
}

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // -90 becomes 270, while rounding noise such as -0.00001 snaps to 0 instead of reading as 360.
    if (r >= 359.9999f) r = 0.0f;
    return r;
}

} // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    // up need not be perpendicular to forward: f stays exact and the other two axes are derived
    // from it.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Looking straight along `up`: any right-hand axis will do; keep it stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f);
        if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
    }
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    Mat3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return FromMatrix(m);
}

Vector3 Quaternion::EulerAngles() const {
    Mat3 r = ToMatrix(Normalized());
    const auto& m = r.m;
    // Rounding can push the sine just past 1, for which asin gives NaN.
    float sx = std::clamp(-m[1][2], -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        // With X at 90 degrees either way, Y and Z turn about the same axis, so the whole turn
        // goes to Y.
        ey = std::atan2(-m[2][0], m[0][0]);
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close together, sin(theta) nears zero and the division below loses precision, so a
    // normalised linear blend stands in.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

} // namespace ka
