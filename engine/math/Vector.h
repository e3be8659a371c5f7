/*
 * Supplies parallel sets of free functions for 3D and 2D vectors, mostly inline. The length, angle
 * and projection helpers are built on Dot, and comparisons use squared lengths where they can to
 * avoid a square root. Near-zero inputs yield a zero vector or zero angle instead of a division by
 * zero. SmoothDamp is the exception to statelessness: it updates a velocity that the caller keeps
 * between steps.
 */
#pragma once
// Vector helpers. Left-handed, Y up, Z forward; angles in degrees.

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Types.h"

namespace engine {

namespace Vector3 {

// Lengths at or below this count as zero in Normalize. Vector2 and the spherical interpolation use
// the same limit.
inline constexpr float kNormalizeEpsilon = 1e-5f;

inline Vec3 Zero() {
    return {0.f, 0.f, 0.f};
}
inline Vec3 One() {
    return {1.f, 1.f, 1.f};
}
inline Vec3 Forward() {
    return {0.f, 0.f, 1.f};
}
inline Vec3 Back() {
    return {0.f, 0.f, -1.f};
}
inline Vec3 Up() {
    return {0.f, 1.f, 0.f};
}
inline Vec3 Down() {
    return {0.f, -1.f, 0.f};
}
inline Vec3 Right() {
    return {1.f, 0.f, 0.f};
}
inline Vec3 Left() {
    return {-1.f, 0.f, 0.f};
}

inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross(Forward, Right) == Up: with the left-handed axes the ordinary formula gives the engine's rule.
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Cheaper than Magnitude for comparing lengths, as long as the other side is squared as well.
inline float SqrMagnitude(const Vec3& v) {
    return Dot(v, v);
}
inline float Magnitude(const Vec3& v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(const Vec3& a, const Vec3& b) {
    return Magnitude(a - b);
}
inline Vec3 Scale(const Vec3& a, const Vec3& b) {
    return a * b;
}
// Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1, 3,
// 0).
inline Vec3 Min(const Vec3& a, const Vec3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
inline Vec3 Max(const Vec3& a, const Vec3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

// Unit vector, or zero for (near) zero input.
inline Vec3 Normalize(const Vec3& v) {
    float m = Magnitude(v);
    // A NaN length fails this comparison as well and gives zero.
    return m > kNormalizeEpsilon ? v / m : Zero();
}

// Values of t outside 0..1 extrapolate along the line: t = 2 lands as far beyond b as b is from a.
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Stops exactly on the target once it is within reach. From 0 towards 10 on one axis, a step of 3
// gives 3, and a step of 12 gives 10.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float sq = SqrMagnitude(d);
    // Squaring hides the sign, so the step is checked first; a negative step moves away from the
    // target. The zero test also prevents dividing by zero below.
    if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

// Shortens but never lengthens: (3, 4, 0) with a limit of 2 has length 5 and becomes (1.2, 1.6,
// 0).
inline Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// Unsigned angle between two directions, 0..180.
inline float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    // A zero-length input has no direction, so the angle is reported as 0.
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f);
    return std::acos(d) * Mathf::Rad2Deg;
}
// Angle seen around axis: positive is clockwise looking down the axis (Forward to Right around Up is +90).
inline float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    // Only the sign of the dot product matters, so axis need not be unit length. A result of
    // exactly 0 keeps the angle positive.
    return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
}

// Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0, 0)
// gives 6 / 4 * 2 = 3 along X.
inline Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < 1e-12f) return Zero();
    return onNormal * (Dot(v, onNormal) / sq);
}
// A near-zero normal projects to zero, so v comes back unchanged.
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}
// The normal must be unit length, or the reflected part is scaled wrongly. (1, -1, 0) against Up
// has a dot product of -1 and becomes (1, 1, 0).
inline Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
    return direction - 2.f * Dot(normal, direction) * normal;
}

// Spring towards target (see Mathf::SmoothDamp); overshoot is clamped away.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& currentVelocity, float smoothTime,
                float maxSpeed, float deltaTime);
// The default infinite speed turns the limit off, and the time step comes from Mathf instead of
// the caller.
inline Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& currentVelocity, float smoothTime,
                       float maxSpeed = Mathf::Infinity) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DefaultDeltaTime());
}

// Rotates current towards target by at most maxRadiansDelta and changes its length by at most
// maxMagnitudeDelta.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadiansDelta, float maxMagnitudeDelta);
// Spherical interpolation of directions (and their lengths).
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t);

// The test is strict, so a tolerance of 0 rejects even identical vectors.
inline bool Approximately(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    return SqrMagnitude(a - b) < tolerance * tolerance;
}

}  // namespace Vector3

namespace Vector2 {

inline Vec2 Zero() {
    return {0.f, 0.f};
}
inline Vec2 One() {
    return {1.f, 1.f};
}
inline Vec2 Up() {
    return {0.f, 1.f};
}
inline Vec2 Down() {
    return {0.f, -1.f};
}
inline Vec2 Right() {
    return {1.f, 0.f};
}
inline Vec2 Left() {
    return {-1.f, 0.f};
}

inline float Dot(const Vec2& a, const Vec2& b) {
    return a.x * b.x + a.y * b.y;
}
inline float SqrMagnitude(const Vec2& v) {
    return Dot(v, v);
}
inline float Magnitude(const Vec2& v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(const Vec2& a, const Vec2& b) {
    return Magnitude(a - b);
}
inline Vec2 Scale(const Vec2& a, const Vec2& b) {
    return a * b;
}
inline Vec2 Min(const Vec2& a, const Vec2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
inline Vec2 Max(const Vec2& a, const Vec2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}
inline Vec2 Normalize(const Vec2& v) {
    float m = Magnitude(v);
    return m > Vector3::kNormalizeEpsilon ? v / m : Zero();
}
// Quarter turn counter-clockwise with the length kept: Right becomes Up.
inline Vec2 Perpendicular(const Vec2& v) {
    return {-v.y, v.x};
}
inline Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
// Follows the same rules as the 3D version, including the exact stop on target and the retreat on
// a negative step.
inline Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta) {
    Vec2 d = target - current;
    float sq = SqrMagnitude(d);
    if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}
inline Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
inline float Angle(const Vec2& from, const Vec2& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    // Checked before the division below, since zero-length input would otherwise give 0 / 0.
    if (denom < 1e-15f) return 0.f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
}
// Counter-clockwise is positive (Right to Up is +90).
inline float SignedAngle(const Vec2& from, const Vec2& to) {
    float a = Angle(from, to);
    // The bracket is the z part of a 3D cross product. Right to Down gives -1, hence -90; exactly
    // opposite vectors normally give +180.
    return (from.x * to.y - from.y * to.x) < 0.f ? -a : a;
}
// As in 3D, the formula holds only for a unit normal.
inline Vec2 Reflect(const Vec2& direction, const Vec2& normal) {
    return direction - 2.f * Dot(normal, direction) * normal;
}
// Keep one velocity per animated value and pass it back on every step; sharing it would mix their
// motions.
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& currentVelocity, float smoothTime,
                float maxSpeed, float deltaTime);
inline Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& currentVelocity, float smoothTime,
                       float maxSpeed = Mathf::Infinity) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DefaultDeltaTime());
}

}  // namespace Vector2

}  // namespace engine
