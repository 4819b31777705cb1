/*
 * Supplies small value types with plain public fields, and the arithmetic that turns angles into
 * rotations and applies them to points. Euler angles pass through AngleAxis into quaternions,
 * quaternions combine by multiplication, and multiplying by a Vector3 rotates it. The
 * interpolating Lerp functions share Mathf::Clamp01, so they do not run past their end points.
 * Nothing here checks that a quaternion or a ray direction has unit length; callers must keep it
 * so, because rotation, inverse and ray distance rely on it.
 */
#pragma once
// Vectors, rotations and colours as the game code uses them: world units,
// unit quaternions, Euler angles in degrees (applied Z, then X, then Y, as
// the game's content was authored), colours as linear 0..1 floats.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ka {

constexpr float kPi = 3.14159265358979323846f;
// std::sin, std::cos and std::acos work in radians, so degrees are multiplied by this on the way
// in and by kRad2Deg on the way out.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

/// Scalar helpers in the engine's conventions.
struct Mathf {
    // Needs lo <= hi, since std::clamp is undefined otherwise. A NaN in v comes back as NaN.
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float Abs(float v) { return std::fabs(v); }
    // The tolerance is 1e-6 up to magnitude 1 and grows with the larger operand beyond that: near
    // 1000 it is about 0.001. The fixed floor lets values around zero still match.
    static bool Approximately(float a, float b) {
        return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
};

/// A point or direction in world units.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3& o) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root when only comparing lengths; the other side must then be squared too,
    // so a radius of 5 is compared as 25.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A vector of length 1e-5 or less gives zero instead of a division by almost nothing, so
        // the result is not always of unit length.
        return m > 1e-5f ? *this / m : Zero();
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters: Cross(Right, Up) is (0, 0, 1), which is Forward, and swapping the arguments
    // negates it. Parallel inputs give zero.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
};

inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

/// A point on the screen or in a 2D layout, in pixels.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2& o) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

/// A rotation as a unit quaternion.
struct Quaternion {
    // w starts at 1 so that a default quaternion is the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // The axis need not be of unit length but must be longer than 1e-5, or it normalises to zero.
    // Quaternions store the half angle: 90 degrees about Up gives roughly (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }

    /// Rotation by Euler angles in degrees: about Z, then X, then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // In a product the rightmost rotation acts first, so this order turns about Z, then X,
        // then Y. Reordering the factors changes the result.
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

    /// The rotation whose forward (+Z) is `forward` and whose up is as near
    /// `up` as it can be.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());

    /// Euler angles in degrees, each in [0, 360), the inverse of Euler().
    Vector3 EulerAngles() const;

    // Composes rotations: (a * b) * v equals a * (b * v), so b acts first. The product is not
    // commutative.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v with two cross products instead of building a matrix; holds only for a unit
    // quaternion. With 90 degrees about Up and v = Forward, t is about (1.414, 0, 0), t * w adds
    // (1, 0, 0) and the last cross product adds (0, 0, -1), leaving Right.
    Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components exactly, so q and its negation differ here although they are the same
    // rotation; Angle treats them as equal.
    constexpr bool operator==(const Quaternion& o) const = default;

    // The conjugate, which equals the inverse only at unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Falls back to the identity near zero length, because an all-zero quaternion is no
        // rotation.
        return m > 1e-8f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value makes q and -q count as one rotation, and the cap at 1 keeps rounding
        // from pushing acos outside its domain into NaN. The dot product is the cosine of half the
        // angle, hence the doubling below.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return 2.0f * std::acos(d) * kRad2Deg;
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

/// A colour with alpha; components are 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// From 0xRRGGBB (alpha 1).
    static constexpr Color Hex(uint32_t rgb) {
        // 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0; bits above the lower 24 are
        // ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                1.0f};
    }
    constexpr bool operator==(const Color& o) const = default;
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

/// A ray: origin and unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    // The distance is in world units only while direction has unit length; it is not normalised
    // here.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace ka
