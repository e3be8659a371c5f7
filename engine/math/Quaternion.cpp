/*
 * Creates, converts and interpolates rotations held as quaternions. Most operations normalize
 * their inputs first, and inputs without a usable direction or length fall back to Identity. Since
 * q and -q are the same rotation, comparisons and interpolation choose the sign that gives the
 * shorter arc. Slerp and RotateTowards both work through SlerpUnclamped, which hands nearly equal
 * rotations to LerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine::Quaternion {
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.f);
    // fmod keeps the sign of its input, so -90 becomes 270 here.
    if (r < 0.f) r += 360.f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Vector3::Normalize(axis);
    if (Vector3::SqrMagnitude(n) == 0.f) return Identity();
    // Quaternions store half the angle: 90 degrees about Up gives w = 0.7071 and y = 0.7071.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return Quat(std::cos(half), n.x * s, n.y * s, n.z * s);
}

void ToAngleAxis(const Quat& qIn, float& degrees, Vec3& axis) {
    Quat q = Normalize(qIn);
    // Making w non-negative limits the angle to 0..180, so 270 degrees about Up comes back as 90
    // about Down.
    if (q.w < 0.f) q = -q;
    float w = Mathf::Clamp(q.w, -1.f, 1.f);
    degrees = 2.f * std::acos(w) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.f, 1.f - w * w));
    // The axis is undefined near zero rotation, and dividing by s would magnify rounding noise.
    if (s < 1e-6f) {
        axis = Vec3(1.f, 0.f, 0.f);
        degrees = 0.f;
    } else {
        axis = Vec3(q.x, q.y, q.z) / s;
    }
}

Quat Euler(const Vec3& deg) {
    Quat qx = AngleAxis(deg.x, Vec3(1, 0, 0));
    Quat qy = AngleAxis(deg.y, Vec3(0, 1, 0));
    Quat qz = AngleAxis(deg.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& qIn) {
    Mat3 m = glm::mat3_cast(Normalize(qIn));
    // Row-major names: M = Ry * Rx * Rz, so M12 = -sin(x), M10/M11 give z, M02/M22 give y.
    float m12 = m[2][1];
    float sx = Mathf::Clamp(-m12, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees cos(x) vanishes, and with it both arguments of the normal atan2
    // calls.
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
        z = 0.f;
        // With z at 0 the first column is (cos y, 0, -sin y), which still holds the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
                WrapDegrees(z * Mathf::Rad2Deg));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Vector3::Normalize(from), b = Vector3::Normalize(to);
    if (Vector3::SqrMagnitude(a) == 0.f || Vector3::SqrMagnitude(b) == 0.f) return Identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return Identity();
    if (d <= -1.f + 1e-6f) {
        // Opposite: half turn about any perpendicular axis.
        Vec3 axis = Vector3::Cross(Vec3(1, 0, 0), a);
        // The first cross product vanishes when a lies along X, so Y is tried instead.
        if (Vector3::SqrMagnitude(axis) < 1e-6f) axis = Vector3::Cross(Vec3(0, 1, 0), a);
        axis = Vector3::Normalize(axis);
        return Quat(0.f, axis.x, axis.y, axis.z);
    }
    Vec3 c = Vector3::Cross(a, b);
    // s is twice the cosine of the half angle, so s / 2 is w and c / s has the length of the half
    // angle's sine. For perpendicular inputs s = 1.4142 and both are 0.7071.
    float s = std::sqrt((1.f + d) * 2.f);
    float inv = 1.f / s;
    return Normalize(Quat(s * 0.5f, c.x * inv, c.y * inv, c.z * inv));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Vector3::Normalize(forward);
    if (Vector3::SqrMagnitude(f) == 0.f) return Identity();
    Vec3 r = Vector3::Cross(up, f);
    float rl = Vector3::Magnitude(r);
    // A zero up, or one parallel to f, leaves no right vector to normalize.
    if (rl < 1e-6f) return FromToRotation(Vec3(0, 0, 1), f);
    r /= rl;
    Vec3 u = Vector3::Cross(f, r);
    Mat3 m(r, u, f);  // columns: where Right, Up and Forward go
    return Normalize(glm::quat_cast(m));
}

float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal. Rotations closer than about 0.16 degrees report
    // exactly 0.
    float d = Mathf::Min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

// Dividing the conjugate by the squared length also inverts quaternions that are not unit length.
Quat Inverse(const Quat& q) {
    float n = Dot(q, q);
    if (n == 0.f) return Identity();
    return Quat(q.w / n, -q.x / n, -q.y / n, -q.z / n);
}

Quat Normalize(const Quat& q) {
    float n = std::sqrt(Dot(q, q));
    if (n < 1e-12f) return Identity();
    return Quat(q.w / n, q.x / n, q.y / n, q.z / n);
}

Quat SlerpUnclamped(const Quat& aIn, const Quat& bIn, float t) {
    Quat a = Normalize(aIn), b = Normalize(bIn);
    float d = Dot(a, b);
    if (d < 0.f) {
        b = -b;
        d = -d;
    }
    // sin(theta) is close to zero here, so the divisions below would lose precision.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Min(d, 1.f));
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize(
        Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat LerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = Dot(a, bIn) < 0.f ? -bIn : bIn;
    return Normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Returning early avoids dividing by zero. Otherwise, 90 degrees apart with a limit of 30
    // gives t = 1/3; a negative limit turns away from the target.
    if (angle == 0.f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

}  // namespace engine::Quaternion
