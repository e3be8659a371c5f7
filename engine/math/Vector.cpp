/*
 * Implements the vector operations too long for the header: damped springs, spherical
 * interpolation and limited turning. Both SmoothDamp versions share one template and differ only
 * in the dot product they pass. Spherical interpolation treats direction and length separately,
 * and RotateTowards builds on it to limit each on its own.
 */
#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {
namespace {

// One step of a critically damped spring. The caller must keep velocity between calls, since it is
// both read and updated here.
template <class V, class DotFn>
V SmoothDampImpl(const V& current, V target, V& velocity, float smoothTime, float maxSpeed, float dt,
                 DotFn dot) {
    // Written as a negation so that a NaN dt also returns early, with velocity untouched.
    if (!(dt > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // A rational approximation of e^-x, which stays between 0 and 1 for positive x.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    V originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = dot(change, change);
    // Limits the lag behind the target and so the speed. An infinite maxSpeed never triggers it.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    V temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    V output = target + (change + temp) * exp;
    // A positive dot product means the step passed the real target. Going from 0 to 10 with output
    // 10.5 gives 10 * 0.5, so the result snaps to 10 and stops.
    if (dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        velocity = V(0.f);
    }
    return output;
}

}  // namespace

Vec3 Vector3::SmoothDamp(const Vec3& current, const Vec3& target, Vec3& currentVelocity, float smoothTime,
                         float maxSpeed, float deltaTime) {
    return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime,
                          [](const Vec3& a, const Vec3& b) { return Vector3::Dot(a, b); });
}

Vec2 Vector2::SmoothDamp(const Vec2& current, const Vec2& target, Vec2& currentVelocity, float smoothTime,
                         float maxSpeed, float deltaTime) {
    return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime,
                          [](const Vec2& a, const Vec2& b) { return Vector2::Dot(a, b); });
}

Vec3 Vector3::SlerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    float la = Magnitude(a), lb = Magnitude(b);
    // A near-zero vector has no direction to turn, so plain interpolation is used.
    if (la < kNormalizeEpsilon || lb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = Mathf::Clamp(Dot(na, nb), -1.f, 1.f);
    float theta = std::acos(d);
    float len = la + (lb - la) * t;
    if (theta < 1e-5f) return Normalize(LerpUnclamped(na, nb, t)) * len;
    Vec3 dir;
    // sin(theta) is near zero for opposite vectors too, and the plane of the turn is undefined.
    if (theta > Mathf::PI - 1e-4f) {
        // Opposite directions: turn through any perpendicular axis.
        Vec3 axis = Cross(na, Right());
        if (SqrMagnitude(axis) < 1e-6f) axis = Cross(na, Up());
        axis = Normalize(axis);
        float ang = theta * t;
        // Rotation formula for an axis perpendicular to na, where the term along the axis drops
        // out.
        dir = na * std::cos(ang) + Cross(axis, na) * std::sin(ang);
    } else {
        float s = std::sin(theta);
        dir = na * (std::sin((1.f - t) * theta) / s) + nb * (std::sin(t * theta) / s);
    }
    return dir * len;
}

Vec3 Vector3::Slerp(const Vec3& a, const Vec3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vec3 Vector3::RotateTowards(const Vec3& current, const Vec3& target, float maxRadiansDelta,
                            float maxMagnitudeDelta) {
    float lc = Magnitude(current), lt = Magnitude(target);
    if (lc < kNormalizeEpsilon || lt < kNormalizeEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float len = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    if (angle < 1e-6f) return current / lc * len;
    // Both angles are in radians: a quarter turn (1.5708) with a limit of 0.5236 gives t = 1/3.
    float t = Mathf::Min(1.f, maxRadiansDelta / angle);
    return Normalize(SlerpUnclamped(current / lc, target / lt, t)) * len;
}

}  // namespace engine
